/*
 * Shows help in a window that stays usable beside the rest of the program, with text taken from a
 * file or from the instructions built in here. HelpWindow makes the widget at the first request
 * and reuses it, each request replacing the text before. A file is read, decoded and shown as HTML
 * or plain text; if it cannot be read, a page saying so is shown instead. The folder of the file
 * shown is kept to resolve its links, and is empty for built-in texts, whose links can then only
 * jump within the page.
 */
#include "platform/ui/HelpWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>


#include <optional>

#include "platform/ProgramPath.h"
#include "platform/TextFile.h"
#include "platform/ui/qt/Backend.h"

namespace tavrel::ui {

namespace {

const char* const viewerTitle = "Tavrel Help";

// The viewer's own instructions; they need no file of the product.
const char* const helpOnHelp = R"(<html><head><title>Using Help</title></head><body>
<h2>Using Help</h2>
<p>The help window shows Tavrel's help beside the main menu. You can go on
working in Tavrel while it is open, and leave it open as long as you like.</p>
<h3>Opening help</h3>
<ul>
<li><b>Contents</b> in the main menu shows how to use Tavrel.</li>
<li><b>Example Documents</b> shows sample documents and the answers that made them.</li>
<li><b>Using Help</b> shows these instructions.</li>
</ul>
<p>Each of them replaces what the help window showed before.</p>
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

// The whole file, or nothing when it is not a readable regular file.
std::optional<QByteArray> readHelpFile(const std::string& nativePath)
{
    const std::optional<std::string> bytes = readFileBytes(nativePath);
    if (!bytes)
        return std::nullopt;
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// Help files of our own are ASCII or UTF-8; older ones are single-byte text.
QString decodeHelpText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the file count as an error instead of being
    // held for a next call. The error can only be asked for once the text is converted. One bad
    // sequence turns the whole file to Latin-1: a lone byte E9 before a space is not UTF-8 and
    // comes out as é.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Gives "/opt/help" for "/opt/help/main.htm", "/" for "/main.htm" and "." for a bare "main.htm",
// so the result is never empty and cannot be mistaken for the empty folder_ of a built-in text.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class HelpWidget final : public QWidget {
public:
    explicit HelpWidget(QWidget* owner) : QWidget(owner, Qt::Window)
    {
        setWindowTitle(viewerTitle);
        browser_ = new QTextBrowser(this);
        // The browser must not load links by itself: follow() decides what may be opened and keeps
        // folder_ and the title in step with the text.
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

    void showFile(std::string_view programPath)
    {
        const std::string native = nativePathForReading(programPath);
        if (!load(native))
            showMissing(programPath, native);
    }

    void showText(const QString& html)
    {
        // The folder, search path and base address of an earlier file go before the new text comes
        // in, or its links and pictures would be looked up beside that file.
        folder_.clear();
        browser_->setSearchPaths({});
        browser_->document()->setBaseUrl(QUrl());
        browser_->setHtml(html);
        takeTitle();
    }

    QTextBrowser* browser() const { return browser_; }

protected:
    // Escape only hides the window, as it is not set to be deleted on closing; the next request
    // shows the same widget again, at the size the user gave it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // Returns false before anything is changed, so after a failed read the old page and its folder
    // stand until the caller shows something else.
    bool load(const std::string& native)
    {
        const std::optional<QByteArray> bytes = readHelpFile(native);
        if (!bytes)
            return false;
        const QString text = decodeHelpText(*bytes);
        folder_ = folderOf(native);
        // Pictures of a help file are found beside it.
        const QString folder = QString::fromLocal8Bit(folder_.c_str());
        browser_->setSearchPaths({ folder });
        // The slash at the end matters: without it a relative address would be resolved beside the
        // folder rather than in it.
        browser_->document()->setBaseUrl(QUrl::fromLocalFile(folder + "/"));
        if (Qt::mightBeRichText(text))
            browser_->setHtml(text);
        else
            browser_->setPlainText(text);
        takeTitle();
        return true;
    }

    void showMissing(std::string_view programPath, const std::string& native)
    {
        QString html = "<h3>Help file not found</h3><p>The help file <b>" + toQt(programPath).toHtmlEscaped() +
                       "</b> cannot be found or cannot be read.</p>";
        // The second sentence appears only if the path was changed on its way to the file system.
        // follow() passes the same path twice, so a broken link gives the first sentence alone.
        if (native != programPath)
            html += "<p>It was looked for as <b>" + toQt(native).toHtmlEscaped() + "</b>.</p>";
        showText(html);
    }

    void takeTitle()
    {
        // Must run after the text is set, as the title is read from the document. The built-in
        // instructions give "Using Help - Tavrel Help"; a text without a title gives just "Tavrel
        // Help".
        const QString title = browser_->document()->metaInformation(QTextDocument::DocumentTitle).trimmed();
        setWindowTitle(title.isEmpty() ? QString(viewerTitle) : title + " - " + viewerTitle);
    }

    // Links within a help file, and to other help files beside it; the
    // viewer opens nothing else.
    void follow(const QUrl& url)
    {
        // A bare "#topic" is handled first, as it needs no folder and so works in built-in texts
        // too.
        if (url.scheme().isEmpty() && url.path().isEmpty()) {
            browser_->scrollToAnchor(url.fragment());
            return;
        }
        if (folder_.empty() || !(url.scheme().isEmpty() || url.isLocalFile()))
            return;
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
        // With folder_ "/opt/help", a link to "topics/print.htm" loads
        // "/opt/help/topics/print.htm", and folder_ then becomes "/opt/help/topics" for the links
        // of that page.
        const std::string target =
            path.startsWith('/') ? path.toStdString() : folder_ + "/" + path.toStdString();
        if (!load(target))
            showMissing(target, target);
        else if (url.hasFragment())
            browser_->scrollToAnchor(url.fragment());
    }

    QTextBrowser* browser_;
    std::string folder_;  // of the file shown, for its links; empty for texts of our own
};

}  // namespace

// Holds the widget by QPointer because its parent, the main window, deletes it too; the pointer
// then turns null by itself and window() makes a new one.
struct HelpWindow::Impl {
    QPointer<HelpWidget> widget;

    // Owned by the main window as it is now; a window left from an earlier
    // main window goes first.
    HelpWidget& window()
    {
        QWidget* owner = windowOf(mainWindow());
        // Deleting also clears the QPointer, so the test below sees no widget and makes one for
        // the present owner.
        if (widget && widget->parentWidget() != owner)
            delete widget.data();
        if (!widget)
            widget = new HelpWidget(owner);
        return *widget;
    }

    // Relies on window() having been called just before, as it does not check for a widget. A
    // window already open may lie behind others, which show() alone would not change.
    void present()
    {
        widget->show();
        widget->raise();
        widget->activateWindow();
    }
};

HelpWindow::HelpWindow() : impl_(std::make_unique<Impl>()) {}

// Impl does not own the widget, so it is deleted here; if the main window took it along earlier,
// the pointer is null and nothing happens.
HelpWindow::~HelpWindow() { delete impl_->widget.data(); }

void HelpWindow::showContents(std::string_view helpFilePath)
{
    impl_->window().showFile(helpFilePath);
    impl_->present();
}

void HelpWindow::showHelpOnHelp()
{
    impl_->window().showText(helpOnHelp);
    impl_->present();
}

// A closed help window still exists but is not visible, so this is false while title() and
// shownText() still give its last page.
bool HelpWindow::isShown() const { return impl_->widget && impl_->widget->isVisible(); }

bool HelpWindow::isOwnedBy(const Dialog* dialog) const
{
    return impl_->widget && impl_->widget->parentWidget() == windowOf(dialog);
}

std::string HelpWindow::title() const
{
    return impl_->widget ? fromQt(impl_->widget->windowTitle(), 255) : std::string();
}

std::string HelpWindow::shownText() const
{
    return impl_->widget ? fromQt(impl_->widget->browser()->toPlainText(), 1 << 20) : std::string();
}

// Draws the widget into an image, so it need not be on screen. False if no help window has been
// made or the file cannot be written.
bool HelpWindow::saveScreenshot(const std::string& path) const
{
    return impl_->widget && impl_->widget->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace tavrel::ui
