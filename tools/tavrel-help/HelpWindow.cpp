#include "HelpWindow.h"

#include "platform/Charset.h"
#include "platform/ui/QtCharacters.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

#include "platform/ProgramPath.h"
#include "platform/TextFile.h"

namespace {

const char* const viewerTitle = "Tavrel Help";

// Help files are a few pages; anything much larger is not a help file and
// would only keep the window busy.
constexpr std::size_t largestHelpFile = std::size_t{8} << 20;

// The viewer's own instructions; they need no file of the product.
const char* const helpOnHelp = R"(<html><head><title>Using Help</title></head><body>
<h2>Using Help</h2>
<p>The help window shows Tavrel's help beside the main menu. It stays usable
while Tavrel asks its questions, so you can read it during an interview, and
you can leave it open as long as you like.</p>
<h3>Opening help</h3>
<ul>
<li><b>Contents</b> in the main menu shows how to use Tavrel.</li>
<li><b>Example Documents</b> shows sample documents and the answers that made them.</li>
<li><b>Using Help</b> shows these instructions.</li>
</ul>
<p>Each help file has one window. Asking for a file whose window is open
brings that window to the front.</p>
<h3>Reading help</h3>
<ul>
<li>Scroll with the scroll bar, the mouse wheel, the arrow keys, Page Up and Page Down.</li>
<li>Underlined words are links: click one to go to the topic it names.</li>
<li>Select text with the mouse and press Ctrl+C to copy it.</li>
</ul>
<h3>Closing help</h3>
<p>Click <b>Close</b> or press Escape. The help window also closes when Tavrel ends.</p>
<p>If a help file cannot be found, the help window says which file it looked
for. Check the PATH setting in your NTAVREL.INI file: it names the folder
that holds Tavrel's help files.</p>
</body></html>)";

// The whole file, or the reason it cannot be shown. The file may be anything:
// the shared reader does not wait for a FIFO's writer and reads only a regular
// file of a help file's size.
std::optional<QByteArray> readHelpFile(const std::string& path, QString& problem)
{
    tavrel::ReadRefusal refusal = tavrel::ReadRefusal::none;
    const std::optional<std::string> bytes = tavrel::readFileBytes(path, { largestHelpFile }, &refusal);
    if (bytes)
        return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
    problem = refusal == tavrel::ReadRefusal::tooLarge
                  ? QStringLiteral("is larger than %1 MiB, too large for a help file").arg(largestHelpFile >> 20)
                  : QStringLiteral("cannot be found or cannot be read");
    return std::nullopt;
}

// Help files of our own are ASCII or UTF-8; older ones are single-byte
// (Windows-1252) text.
QString decodeHelpText(const QByteArray& bytes)
{
    return tavrel::ui::fromCharacters(
        tavrel::decodeEitherSet(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

}  // namespace

HelpWindow::HelpWindow()
{
    setWindowTitle(viewerTitle);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { follow(url); });
    auto* close = new QPushButton("Close", this);
    QObject::connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addLayout(buttons);
    resize(560, 420);
}

void HelpWindow::showFile(const std::string& path)
{
    QString problem;
    if (!load(path, problem))
        showProblem(path, problem);
}

void HelpWindow::showHelpOnHelp() { showText(helpOnHelp); }

void HelpWindow::bringUp()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QString HelpWindow::shownText() const { return browser_->toPlainText(); }

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::load(const std::string& path, QString& problem)
{
    const std::optional<QByteArray> bytes = readHelpFile(path, problem);
    if (!bytes)
        return false;
    const QString text = decodeHelpText(*bytes);
    folder_ = tavrel::folderOf(path);
    // Pictures of a help file are found beside it.
    const QString folder = QString::fromLocal8Bit(folder_.c_str());
    browser_->setSearchPaths({ folder });
    browser_->document()->setBaseUrl(QUrl::fromLocalFile(folder + "/"));
    if (Qt::mightBeRichText(text))
        browser_->setHtml(text);
    else
        browser_->setPlainText(text);
    takeTitle();
    return true;
}

void HelpWindow::showProblem(const std::string& path, const QString& problem)
{
    showText("<h3>Help file not shown</h3><p>The help file <b>" +
             QString::fromLocal8Bit(path.c_str()).toHtmlEscaped() + "</b> " + problem.toHtmlEscaped() + ".</p>");
}

void HelpWindow::showText(const QString& html)
{
    folder_.clear();
    browser_->setSearchPaths({});
    browser_->document()->setBaseUrl(QUrl());
    browser_->setHtml(html);
    takeTitle();
}

void HelpWindow::takeTitle()
{
    const QString title = browser_->document()->metaInformation(QTextDocument::DocumentTitle).trimmed();
    setWindowTitle(title.isEmpty() ? QString(viewerTitle) : title + " - " + viewerTitle);
}

// Links within a help file, and to other help files beside it; the viewer
// opens nothing else.
void HelpWindow::follow(const QUrl& url)
{
    if (url.scheme().isEmpty() && url.path().isEmpty()) {
        browser_->scrollToAnchor(url.fragment());
        return;
    }
    if (folder_.empty() || !(url.scheme().isEmpty() || url.isLocalFile()))
        return;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    const std::string target = path.startsWith('/') ? path.toStdString() : folder_ + "/" + path.toStdString();
    QString problem;
    if (!load(target, problem))
        showProblem(target, problem);
    else if (url.hasFragment())
        browser_->scrollToAnchor(url.fragment());
}
