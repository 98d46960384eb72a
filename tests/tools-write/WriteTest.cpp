#include "DocumentFile.h"
#include "WriteWindow.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestProfile.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <ostream>

// Shows texts readably when an expectation fails.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << testing::PrintToString(bytes.toStdString());
}

namespace {

// A document the way the builder writes it: each text line begins with a
// blank, paragraphs end with CR LF, and there is no line end after the last.
const QByteArray builtDocument =
    " RESIDENTIAL LEASE\r\n"
    "\r\n"
    " This lease is made on March 1, 2024 between Dana Whitfield, landlord, and Sam Ortega, tenant."
    " The monthly rent is  one thousand two hundred & 50/100 dollars ($1200.50).\r\n"
    "   \r\n"
    " The lease begins on March 1, 2024.";

// One application for the whole run, gone before the program's exit handlers
// run (Qt's own globals are torn down by then).
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override { app_ = new QApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

private:
    int argc_ = 1;
    char name_[18] = "tools_write_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

testing::Environment* const qtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// What the title shows once the "[*]" placeholder has been resolved.
QString shownTitle(const QWidget& window)
{
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

struct RoundTripCase {
    const char* name;
    QByteArray bytes;
    QString text;  // as the editor shows it
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(DocumentRoundTrip, ShowsLinesAndWritesTheSameBytesBack)
{
    const DocumentText document = decodeDocument(GetParam().bytes);
    EXPECT_EQ(document.text, GetParam().text);
    EXPECT_EQ(encodeDocument(document.text, document.format), std::optional<QByteArray>(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentRoundTrip, testing::Values(
    RoundTripCase{"built_document", builtDocument, QString::fromLatin1(builtDocument).replace("\r\n", "\n")},
    RoundTripCase{"ends_with_line_end", "a\r\nb\r\n", "a\nb\n"},
    RoundTripCase{"empty_file", "", ""},
    RoundTripCase{"only_line_ends", "\r\n\r\n", "\n\n"},
    RoundTripCase{"line_feeds_kept", "made\nelsewhere\n", "made\nelsewhere\n"},          // no CR anywhere
    RoundTripCase{"latin1_byte", "caf\xe9\r\nna\xefve", QStringLiteral(u"caf\u00e9\nna\u00efve")},
    RoundTripCase{"utf8_text", "caf\xc3\xa9\r\n", QStringLiteral(u"caf\u00e9\n")},
    RoundTripCase{"no_break_space", "a\xa0" "b", QStringLiteral(u"a\u00a0b")},
    RoundTripCase{"windows_1252", "O\x92" "Brien \x96 \x8Akoda \x80" "5", QStringLiteral(u"O\u2019Brien \u2013 \u0160koda \u20ac5")},
    RoundTripCase{"byte_windows_1252_leaves_undefined", "a\x81" "b\xe9", QStringLiteral(u"a\u0081b\u00e9")},
    RoundTripCase{"byte_order_mark", "\xef\xbb\xbfx", QStringLiteral(u"\u00ef\u00bb\u00bfx")}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

class WriteWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = writeFile(dir, QStringLiteral("7.wri"), builtDocument);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(WriteWindowTest, ShowsTheDocumentUnderItsNameUnchanged)
{
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error)) << error.toStdString();
    window.show();
    EXPECT_EQ(window.shownText(), QString::fromLatin1(builtDocument).replace("\r\n", "\n"));
    EXPECT_EQ(window.editor()->blockCount(), 5);
    EXPECT_EQ(window.editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(shownTitle(window), QStringLiteral("7.wri - Tavrel Write"));
}

TEST_F(WriteWindowTest, SavingAnEditKeepsCarriageReturnsAndNoFinalLineEnd)
{
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error));
    window.show();

    window.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.editor(), " Keys: two.");
    QTest::keyClick(window.editor(), Qt::Key_Return);
    QTest::keyClicks(window.editor(), " Signed");
    EXPECT_EQ(shownTitle(window), QStringLiteral("7.wri* - Tavrel Write"));

    ASSERT_TRUE(window.save());
    EXPECT_EQ(fileBytes(path), builtDocument + " Keys: two.\r\n Signed");
    EXPECT_EQ(shownTitle(window), QStringLiteral("7.wri - Tavrel Write"));
}

TEST_F(WriteWindowTest, SavingUntouchedKeepsEveryByte)
{
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error));
    ASSERT_TRUE(window.save());
    EXPECT_EQ(fileBytes(path), builtDocument);
}

// Another user put a link to their own file at the document's name: saving
// replaces the link with the document and leaves their file alone.
TEST_F(WriteWindowTest, SavingReplacesALinkPlantedAtTheNameInsteadOfWritingThroughIt)
{
    const QString victim = writeFile(dir, QStringLiteral("victim-profile"), "export PATH=/usr/bin\n");
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(victim, path));
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error)) << error.toStdString();
    window.editor()->setPlainText(QStringLiteral("the lease"));
    ASSERT_TRUE(window.save());
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(fileBytes(path), "the lease");
    EXPECT_EQ(fileBytes(victim), "export PATH=/usr/bin\n");
}

TEST_F(WriteWindowTest, ANameThatDoesNotExistYetIsANewDocument)
{
    const QString newPath = dir.filePath(QStringLiteral("new.wri"));
    WriteWindow window;
    QString error;
    EXPECT_FALSE(window.openDocument(newPath, error));
    EXPECT_TRUE(window.shownText().isEmpty());
    EXPECT_EQ(shownTitle(window), QStringLiteral("new.wri - Tavrel Write"));

    window.editor()->setPlainText(QStringLiteral("line one\nline two"));
    ASSERT_TRUE(window.save());
    EXPECT_EQ(fileBytes(newPath), QByteArray("line one\r\nline two"));
}

TEST_F(WriteWindowTest, WithoutAFileTheTitleSaysUntitled)
{
    WriteWindow window;
    EXPECT_EQ(shownTitle(window), QStringLiteral("Untitled - Tavrel Write"));
    EXPECT_TRUE(window.shownText().isEmpty());
}

// On the tests' 800x600 screen the preferred 760x620 does not fit: the
// window takes what there is, with room for a frame, in the middle.
TEST_F(WriteWindowTest, TheWindowFitsTheScreenAndIsCentred)
{
    WriteWindow window;
    window.show();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect shown = window.geometry();
    EXPECT_TRUE(room.contains(shown)) << shown.width() << "x" << shown.height();
    EXPECT_LE(shown.height(), room.height() * 9 / 10);
    EXPECT_LE(std::abs(shown.center().x() - room.center().x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - room.center().y()), 1);
}

TEST_F(WriteWindowTest, ExportsAPdf)
{
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error));
    const QString pdf = dir.filePath(QStringLiteral("7.pdf"));
    ASSERT_TRUE(window.exportPdf(pdf));
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF"));
    EXPECT_TRUE(fileBytes(pdf).contains("pdfaid:part=\"1\" pdfaid:conformance=\"B\"")) << "PDF/A-1b";
}

// The Word export holds the paragraphs as the window shows them, without the
// blank each text line begins with; python-docx reads it.
TEST_F(WriteWindowTest, ExportsAWordDocumentPythonDocxReads)
{
    const TestProfile profile;  // no LETTERHEAD: the plain page
    profile.write("[NTAVRELDIR]\r\n");
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error));
    const QString docx = dir.filePath(QStringLiteral("7.docx"));
    ASSERT_TRUE(window.exportAs(docx, tavrel::formats::Format::docx, error)) << error.toStdString();
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import docx, sys\n"
                                 "for p in docx.Document(sys.argv[1]).paragraphs: print(p.text)"),
                  docx});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QStringList expected;
    for (const QString& line : window.shownText().split(QLatin1Char('\n')))
        expected << (line.startsWith(QLatin1Char(' ')) && !line.trimmed().isEmpty() ? line.mid(1) : line);
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// The document at `path` shown in the window, the cursor at its end.
void openAtItsEnd(WriteWindow& window, const QString& path)
{
    QString error;
    ASSERT_TRUE(window.openDocument(path, error)) << error.toStdString();
    window.show();
    window.editor()->moveCursor(QTextCursor::End);
}

// Presses `button` in the message box that closing the window brings up, and
// reports whether one came up at all.
void answerNextMessageBox(QMessageBox::StandardButton button, bool& asked)
{
    QTimer::singleShot(0, [button, &asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = true;
        box->button(button)->click();
    });
}

TEST_F(WriteWindowTest, ClosingWithChangesAsksFirst)
{
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        bool closes;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {"cancel_keeps_the_window", QMessageBox::Cancel, false, builtDocument},
        {"discard_closes_without_saving", QMessageBox::Discard, true, builtDocument},
        {"save_writes_then_closes", QMessageBox::Save, true, builtDocument + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir, QStringLiteral("7.wri"), builtDocument);
        WriteWindow window;
        openAtItsEnd(window, path);
        QTest::keyClicks(window.editor(), ".");

        bool asked = false;
        answerNextMessageBox(c.answer, asked);
        EXPECT_EQ(window.close(), c.closes);
        EXPECT_TRUE(asked);
        EXPECT_EQ(fileBytes(path), c.fileAfter);
    }
}

TEST_F(WriteWindowTest, ClosingWithoutChangesAsksNothing)
{
    WriteWindow window;
    QString error;
    ASSERT_TRUE(window.openDocument(path, error));
    window.show();
    bool asked = false;
    answerNextMessageBox(QMessageBox::Cancel, asked);
    EXPECT_TRUE(window.close());
    QApplication::processEvents();
    EXPECT_FALSE(asked);
}

// Presses the button of the next message box whose text begins so, and notes its text.
void answerNextMessageBox(const QString& buttonText, QString& asked)
{
    QTimer::singleShot(0, [buttonText, &asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text().remove('&').startsWith(buttonText))
                b->click();
        }
    });
}

QByteArray utf8(std::u8string_view text) { return QByteArray(reinterpret_cast<const char*>(text.data()), text.size()); }

// What was typed is saved as the window shows it: in the document's own set
// when it can write every character, else as UTF-8 if the person says so.
TEST_F(WriteWindowTest, SavesWhatItShowsOrAsksFirst)
{
    const QString refusedL = QString::fromUtf8(utf8(u8"Ł cannot be written in this document (Windows-1252)."));
    struct Case {
        const char* name;
        QByteArray typed;    // UTF-8
        QString button;      // pressed in the question; empty when none comes
        QString question;    // its text's first line
        bool saved;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {"writable_stays_windows_1252", utf8(u8" – O’Brien"), "", "", true, builtDocument + " \x96 O\x92" "Brien"},
        {"back_to_editing_writes_nothing", utf8(u8" Added by Łódź office – O’Brien"), "Back to editing", refusedL, false,
         builtDocument},
        {"saved_as_utf8", utf8(u8" Added by Łódź office – O’Brien"), "Save as UTF-8", refusedL, true,
         builtDocument + utf8(u8" Added by Łódź office – O’Brien")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir, QStringLiteral("7.wri"), builtDocument);
        WriteWindow window;
        openAtItsEnd(window, path);
        window.editor()->insertPlainText(QString::fromUtf8(c.typed));
        QString asked;
        answerNextMessageBox(c.button, asked);
        EXPECT_EQ(window.save(), c.saved);
        EXPECT_EQ(asked.section('\n', 0, 0), c.question);
        EXPECT_EQ(fileBytes(path), c.fileAfter);
        EXPECT_EQ(window.editor()->document()->isModified(), !c.saved);
        if (c.saved) {  // the saved file reads back as the window shows it
            WriteWindow again;
            QString error;
            ASSERT_TRUE(again.openDocument(path, error));
            EXPECT_EQ(again.shownText(), window.shownText());
        }
    }
}

// The PDF, read by a reader of its own, says what the saved file says.
TEST_F(WriteWindowTest, ThePdfShowsWhatIsSaved)
{
    WriteWindow window;
    openAtItsEnd(window, path);
    window.editor()->insertPlainText(QString::fromUtf8(utf8(u8" O’Brien – Škoda €5, Łódź")));
    QString asked;
    answerNextMessageBox("Save as UTF-8", asked);
    ASSERT_TRUE(window.save());
    const QString pdf = dir.filePath(QStringLiteral("7.pdf"));
    ASSERT_TRUE(window.exportPdf(pdf));
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QString::fromUtf8(utf8(u8"O’Brien – Škoda €5, Łódź")))) << text.toStdString();
    EXPECT_TRUE(fileBytes(path).endsWith(utf8(u8"O’Brien – Škoda €5, Łódź")));
}

// The installed program, started as Tavrel starts it: one argument, the path.
TEST_F(WriteWindowTest, TheProgramShowsTheDocumentItIsGiven)
{
    const QString spaced = writeFile(dir, QStringLiteral("my lease; final.wri"), builtDocument);
    QProcess process;
    process.start(QStringLiteral(TAVREL_WRITE_EXE), {QStringLiteral("--dump-text"), spaced});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray(builtDocument).replace("\r\n", "\n"));
}

class HostileDocuments : public testing::TestWithParam<tavrel::test::HostileCase> {};

// The program started on something that is no document ends at once with a
// message that names it, and leaves it as it was.
TEST_P(HostileDocuments, TheProgramRefusesThemAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("7.wri"));
    ASSERT_TRUE(tavrel::test::plantHostile(GetParam().kind, path.toStdString()));
    QProcess process;
    process.start(QStringLiteral(TAVREL_WRITE_EXE), {QStringLiteral("--dump-text"), path});
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended) << "hung";
    const QByteArray error = process.readAllStandardError();
    if (GetParam().kind == tavrel::test::Hostile::garbage) {
        EXPECT_EQ(process.exitCode(), 0) << error.toStdString();  // any bytes are a document
    } else {
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(error.contains("tavrel-write: error: Cannot open") && error.contains("7.wri")) << error.toStdString();
    }
    EXPECT_TRUE(tavrel::test::stillPlanted(GetParam().kind, path.toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileDocuments, testing::ValuesIn(tavrel::test::hostileCases),
                         tavrel::test::hostileCaseName);

TEST_F(WriteWindowTest, TheProgramRefusesAFileItCannotRead)
{
    QProcess process;
    process.start(QStringLiteral(TAVREL_WRITE_EXE), {QStringLiteral("--dump-text"), dir.filePath("missing.wri")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray error = process.readAllStandardError();
    EXPECT_TRUE(error.contains("tavrel-write: error: ") && error.contains("missing.wri")) << error.toStdString();
}

TEST_F(WriteWindowTest, TheProgramOpensOneFileAtATime)
{
    // The refusal names the files byte for byte, also one whose name is no
    // UTF-8 (an old Latin-1 name, given through the shell's printf).
    const struct {
        const char* first;
        std::string named;
    } cases[] = {
        {"a.wri", "a.wri"},
        {"$(printf 'caf\\351.wri')", "caf\xE9.wri"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        QProcess process;
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --dump-text \"%1\" b.wri").arg(c.first),
                       QStringLiteral(TAVREL_WRITE_EXE)});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2);
        const std::string error = process.readAllStandardError().toStdString();  // Qt may warn above it
        EXPECT_TRUE(error.ends_with("tavrel-write: error: one file at a time, not " + c.named +
                                    " and b.wri\n"
                                    "usage: tavrel-write [FILE]\n"))
            << error;
    }
}

}  // namespace
