/*
 * Runs the word processor's window: it loads a document into a plain-text editor and saves,
 * exports or prints what the editor holds. The path, the document's format and the editor's
 * modified flag are the shared state; opening sets all three, and a successful save updates the
 * path and clears the flag. Saving, exporting and printing take their text from shownText(). The
 * menu commands ask for a file name or a printer first and then pass on to the methods that do the
 * work. Closing the window goes through a question about unsaved changes, which may itself lead to
 * a save.
 */
#include "WriteWindow.h"

#include "platform/LibraryCharset.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QTextDocument>

#include "formats/DocumentParagraphs.h"
#include "platform/FileWrite.h"
#include "platform/Profile.h"
#include "platform/Settings.h"

namespace {

const QString appName = QStringLiteral("Tavrel Write");
const QString documentFilter = QStringLiteral("Tavrel documents (*.wri);;Text files (*.txt);;All files (*)");

}  // namespace

WriteWindow::WriteWindow() : editor_(new QPlainTextEdit(this))
{
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word longer than the line, such as a long path, is broken anywhere rather than running out
    // of sight.
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(11);
    editor_->setFont(font);
    editor_->document()->setDocumentMargin(16);
    setCentralWidget(editor_);
    buildMenus();
    // The first connection keeps the window's modified mark in step with the document, the second
    // rebuilds the title. Both hang on the editor's one document, which stays the same object when
    // a file is loaded into it.
    connect(editor_->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(editor_->document(), &QTextDocument::modificationChanged, this, [this] { updateTitle(); });
    fitOnScreen(QSize(760, 620));
    updateTitle();
}

// The preferred size where the screen has room for it, else as much as the
// room allows, centred in the screen's free area. A tenth of the room is
// left for the window manager's frame, which is only known once the window
// is shown.
void WriteWindow::fitOnScreen(QSize preferred)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(preferred);
        return;
    }
    const QRect room = screen->availableGeometry();
    // The smaller value is taken for width and height separately. A free area of 800 by 600 leaves
    // 720 by 540, so both sides shrink; one of 1920 by 1080 leaves 1728 by 972, and 760 by 620
    // stays.
    const QSize size = preferred.boundedTo(room.size() * 9 / 10);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
}

// Replaces the editor's text without asking about unsaved changes. The path is taken before the
// read, so a file that cannot be read still gives the window its name and a later save() writes
// there.
bool WriteWindow::openDocument(const QString& path, QString& error)
{
    path_ = path;
    DocumentText document;
    // A document of ASCII alone is taken to be in its library's set; a new
    // one is written in it.
    const tavrel::Charset librarySet = tavrel::libraryCharset().value_or(tavrel::Charset::windows1252);
    const bool ok = readDocumentFile(path, document, error, librarySet);
    format_ = document.format;
    // After a failed read the format is the default one, whose set is Windows-1252 whatever the
    // library uses. The line end stays carriage return and line feed.
    if (!ok)
        format_.charset = librarySet;
    editor_->setPlainText(document.text);
    editor_->document()->setModified(false);
    // The document signals only a change of its modified flag, so the window's own flag is cleared
    // directly as well.
    setWindowModified(false);
    editor_->moveCursor(QTextCursor::Start);
    updateTitle();
    return ok;
}

QString WriteWindow::shownText() const
{
    // The raw text keeps no-break spaces, which the plain-text view would turn
    // into ordinary ones; every paragraph end becomes a line feed.
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // A line break within a paragraph (U+2028, typed with Shift+Enter) is written like a paragraph
    // end, so it comes back as one when the file is opened again.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// False also when the person cancels the file dialog or goes back to editing; mayDiscardChanges()
// relies on this to keep the window open.
bool WriteWindow::save()
{
    return path_.isEmpty() ? saveAs() : saveTo(path_);
}

// The chosen path becomes the document's own only in saveTo(), once the file is written.
bool WriteWindow::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), path_, documentFilter);
    return !path.isEmpty() && saveTo(path);
}

bool WriteWindow::mayWriteEveryCharacter()
{
    const std::optional<char32_t> c = firstUnwritable(shownText(), format_.charset);
    if (!c)
        return true;
    QMessageBox box(QMessageBox::Warning, appName,
                    QString::fromStdString(tavrel::unwritableNote(*c, format_.charset)) +
                        QStringLiteral(".\nSave the document as UTF-8, which holds every character, "
                                       "or go back to editing?"),
                    QMessageBox::NoButton, this);
    QPushButton* asUtf8 = box.addButton(QStringLiteral("Save as &UTF-8"), QMessageBox::AcceptRole);
    QPushButton* back = box.addButton(QStringLiteral("&Back to editing"), QMessageBox::RejectRole);
    // Enter and Escape both lead back to editing, so the set changes only when the UTF-8 button
    // itself is chosen.
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    if (box.clickedButton() != asUtf8)
        return false;
    // The choice stays with the document: later saves use UTF-8 too, while the line end is kept.
    format_.charset = tavrel::Charset::utf8;
    return true;
}

// The question about characters comes first, since writeDocumentFile() refuses text that the set
// cannot hold. After a failure the path and the modified flag are unchanged, so a failed Save As
// leaves the document under its old name.
bool WriteWindow::saveTo(const QString& path)
{
    if (!mayWriteEveryCharacter())
        return false;
    QString error;
    if (!writeDocumentFile(path, shownText(), format_, error)) {
        showError(error);
        return false;
    }
    path_ = path;
    editor_->document()->setModified(false);
    // Needed besides the signal: an unmodified document saved under a new name changes no flag,
    // yet its title must change.
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

bool WriteWindow::exportPdf(const QString& pdfPath)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set explicitly so that a name without the .pdf ending gives a PDF as well.
    printer.setOutputFormat(QPrinter::PdfFormat);
    // PDF/A-1b, the archival form courts and archives take.
    printer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    printer.setOutputFileName(pdfPath);
    printTo(printer);
    return QFileInfo::exists(pdfPath);
}

// Shared by printing and the plain PDF export. The margins are set here, after the print dialog
// has closed, so they take the place of any chosen there.
void WriteWindow::printTo(QPrinter& printer)
{
    printer.setDocName(QFileInfo(path_).fileName());
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // Printed in black on white at the editor's font, whatever the screen shows.
    QTextDocument page;
    page.setDefaultFont(editor_->font());
    page.setPlainText(shownText());
    // The page document has no page size of its own, so print() lays the text out for the
    // printer's pages. The editor's document, with its undo history, is not involved.
    page.print(&printer);
}

void WriteWindow::askExportPdf()
{
    // Only the last ending is exchanged: "/home/a/letter.v2.wri" suggests "/home/a/letter.v2.pdf".
    QString suggestion = path_.isEmpty() ? QStringLiteral("document.pdf")
                                         : QFileInfo(path_).path() + QLatin1Char('/')
                                               + QFileInfo(path_).completeBaseName() + QStringLiteral(".pdf");
    const QString pdfPath = QFileDialog::getSaveFileName(this, QStringLiteral("Export to PDF"), suggestion,
                                                         QStringLiteral("PDF files (*.pdf)"));
    if (pdfPath.isEmpty())
        return;
    if (!exportPdf(pdfPath))
        showError(QStringLiteral("Cannot write %1").arg(pdfPath));
    else
        statusBar()->showMessage(QStringLiteral("Exported %1").arg(QFileInfo(pdfPath).fileName()), 4000);
}

// Each step runs only if the one before gave a value, so `why` ends up with the reason of the step
// that failed. The document's path, format and modified flag are left alone, as an export is not a
// save.
bool WriteWindow::exportAs(const QString& path, tavrel::formats::Format format, QString& error)
{
    namespace formats = tavrel::formats;
    std::string why;
    const std::string catalogue =
        tavrel::readSetting(tavrel::settings::catalogueKey, tavrel::settings::catalogueCapacity);
    std::optional<formats::FormatSettings> settings = formats::profileFormatSettings(catalogue, why);
    std::optional<formats::DocumentMaker> maker;
    if (settings) {
        // Narrows the profile's settings to the one format asked for before the maker is prepared.
        settings->formats = {format};
        maker = formats::DocumentMaker::prepare(*settings, why);
    }
    // Exports always pass UTF-8, whatever set the document is saved in, so
    // mayWriteEveryCharacter() has no part here. The array must outlive the view made of it below.
    const QByteArray text = shownText().toUtf8();
    std::optional<std::vector<std::string>> paragraphs;
    if (maker && !(paragraphs = formats::utf8TextParagraphs(std::string_view(text.constData(), text.size()), why)))
        why = "the document's " + why;
    std::optional<std::string> bytes;
    if (paragraphs)
        bytes = maker->makeFromParagraphs(*paragraphs, format, why);
    // The file is replaced only once all its bytes are made; a failure in an earlier step leaves
    // one already at that path untouched.
    if (bytes && tavrel::replaceFile(QFile::encodeName(path).toStdString(), *bytes, why))
        return true;
    error = QStringLiteral("Cannot export %1: %2").arg(path, QString::fromStdString(why));
    return false;
}

void WriteWindow::askExport(tavrel::formats::Format format)
{
    const bool pdf = format == tavrel::formats::Format::pdf;
    const QString extension = QString::fromLatin1(tavrel::formats::extensionOf(format));
    // The folder and the base name are the document's: "notes.wri", opened by that relative name,
    // suggests "./notes.docx" for Word.
    QString suggestion = path_.isEmpty() ? QStringLiteral("document.") + extension
                                         : QFileInfo(path_).path() + QLatin1Char('/')
                                               + QFileInfo(path_).completeBaseName() + QLatin1Char('.') + extension;
    // Any format other than Word and PDF gets the OpenDocument filter, so a further format needs a
    // case of its own here.
    const QString filter = format == tavrel::formats::Format::docx ? QStringLiteral("Word documents (*.docx)")
                           : pdf ? QStringLiteral("PDF files (*.pdf)")
                                 : QStringLiteral("OpenDocument texts (*.odt)");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export"), suggestion, filter);
    if (path.isEmpty())
        return;
    QString error;
    if (!exportAs(path, format, error))
        showError(error);
    else
        statusBar()->showMessage(QStringLiteral("Exported %1").arg(QFileInfo(path).fileName()), 4000);
}

void WriteWindow::askPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog writes the person's choices into `printer`, which is then printed to; it must
    // therefore be declared before the dialog and outlive it.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

void WriteWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, which is how Cancel and a save that did not
    // succeed stop the closing.
    if (mayDiscardChanges())
        event->accept();
    else
        event->ignore();
}

bool WriteWindow::mayDiscardChanges()
{
    if (!editor_->document()->isModified())
        return true;
    const QString name = path_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path_).fileName();
    const auto answer = QMessageBox::warning(this, appName,
                                             QStringLiteral("%1 has changes that are not saved.\n"
                                                            "Save them before closing?").arg(name),
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                             QMessageBox::Save);
    // Choosing Save allows the closing only if the document was really written. Dismissing the box
    // counts as Cancel and gives false below.
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void WriteWindow::updateTitle()
{
    const QString name = path_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path_).fileName();
    // Qt shows an asterisk in place of [*] while the window is marked modified, and nothing
    // otherwise. Both values go into one arg() call, so a file named "a%2.wri" does not have its
    // own %2 filled in.
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, appName));
}

void WriteWindow::showError(const QString& text)
{
    QMessageBox::critical(this, appName, text);
}

void WriteWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // The results of save() and saveAs() can be dropped here because saveTo() has already shown
    // any error.
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] { save(); });
    file->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, this, [this] { saveAs(); });
    file->addSeparator();
    file->addAction(QStringLiteral("&Export to PDF..."), this, [this] { askExportPdf(); });
    using tavrel::formats::Format;
    file->addAction(QStringLiteral("Export as &Word document..."), this, [this] { askExport(Format::docx); });
    file->addAction(QStringLiteral("Export as &OpenDocument text..."), this, [this] { askExport(Format::odt); });
    // Only where LibreOffice is there to make it.
    std::string noConverter;
    const std::string converter =
        tavrel::readSetting(tavrel::settings::converterKey, tavrel::settings::converterCapacity);
    // Looked up once, while the window is built: a converter installed later appears in the menu
    // of the next window.
    if (tavrel::formats::findConverter(converter, noConverter))
        file->addAction(QStringLiteral("Export as PDF/A on the &letterhead..."), this,
                        [this] { askExport(Format::pdf); });
    file->addAction(QStringLiteral("&Print..."), QKeySequence::Print, this, [this] { askPrint(); });
    file->addSeparator();
    // Goes through close() and so through closeEvent(), with its question about unsaved changes,
    // rather than ending the program directly.
    file->addAction(QStringLiteral("&Close"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* undo = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, editor_, &QPlainTextEdit::undo);
    QAction* redo = edit->addAction(QStringLiteral("&Redo"), QKeySequence::Redo, editor_, &QPlainTextEdit::redo);
    // The editor reports only changes in what can be undone or redone, so both entries must start
    // in the state of a fresh editor, with nothing to undo.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(editor_, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(editor_, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Cu&t"), QKeySequence::Cut, editor_, &QPlainTextEdit::cut);
    edit->addAction(QStringLiteral("&Copy"), QKeySequence::Copy, editor_, &QPlainTextEdit::copy);
    edit->addAction(QStringLiteral("&Paste"), QKeySequence::Paste, editor_, &QPlainTextEdit::paste);
    edit->addSeparator();
    edit->addAction(QStringLiteral("Select &All"), QKeySequence::SelectAll, editor_, &QPlainTextEdit::selectAll);
}
