// The help viewer's window on its own: what it shows for a file, for a file it
// cannot show, and for its own instructions.
#include "HelpWindow.h"

#include "tests/support/HostileFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>

namespace {

namespace fs = std::filesystem;

// The help files from the source tree, so these tests also notice a changed title in them.
const std::string helpFolder = TAVREL_SOURCE_DIR "/data/help";

// The order of the members matters. QApplication refers to argc_ and argv_ for its whole life, so
// they come first and are destroyed after it; folder_ is a reference into scratch_ and has to
// follow it.
class HelpWindowTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) const { return scratch_.write(name, bytes); }

    int argc_ = 1;
    char* argv_[2] = { const_cast<char*>("help-window-test"), nullptr };
    QApplication app_{ argc_, argv_ };
    tavrel::test::ScratchFolder scratch_{"help-window"};
    const fs::path& folder_ = scratch_.path();
};

// HTML rows look for a phrase because the page is long; rows written here compare the whole text,
// so a lost or added character shows.
TEST_F(HelpWindowTest, ShowsAHelpFileAsHtmlOrAsPlainText)
{
    struct Row {
        const char* name;
        std::string path;
        QString title;
        QString text;  // the whole text, or a part of it when `part`
        bool part;
    };
    // The plain text contains "<" and "&", which would be changed if it were read as HTML. In
    // Windows-1252 the byte 0x92 is a right quote, 0x96 an en dash and 0x80 the euro sign. The
    // literals are split after the escapes because "B" and "5" are hexadecimal digits and would be
    // taken into them.
    const Row rows[] = {
        { "HTML with its title", helpFolder + "/contents.hlp", "Using Tavrel - Tavrel Help", "The main menu", true },
        { "the examples", helpFolder + "/extavrel.hlp", "Example Documents - Tavrel Help", "lease", true },
        { "plain text as it is", write("plain.hlp", "Line one\nLine two < three & four\n"), "Tavrel Help",
          "Line one\nLine two < three & four\n", false },
        { "single-byte text", write("latin1.hlp", "Caf\xe9 cr\xe8me"), "Tavrel Help",
          QString::fromLatin1("Caf\xe9 cr\xe8me"), false },
        { "Windows-1252 quotes and dashes", write("quotes.hlp", "O\x92" "Brien \x96 \x80" "5"), "Tavrel Help",
          QStringLiteral(u"O\u2019Brien \u2013 \u20ac5"), false },
    };
    // One window serves all rows, so each file also has to replace the title and text of the one
    // before.
    HelpWindow window;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.showFile(row.path);
        EXPECT_EQ(window.windowTitle(), row.title);
        if (row.part) {
            EXPECT_TRUE(window.shownText().contains(row.text)) << window.shownText().toStdString();
        } else {
            EXPECT_EQ(window.shownText(), row.text);
        }
    }
}

TEST_F(HelpWindowTest, AFileItCannotShowGetsTheViewersOwnMessageNamingIt)
{
    const std::string fifo = (folder_ / "fifo.hlp").string();
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so a viewer
    // that simply opened it would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (folder_ / "huge.hlp").string();
    // Grows the empty file to 9 MiB (9,437,184 bytes) without writing any content, one MiB over
    // the limit named in the message.
    fs::resize_file(write("huge.hlp", ""), 9u << 20);
    struct Row {
        const char* name;
        std::string path;
        std::string why;
    };
    // /dev/zero would never come to an end if it were read like a file.
    const Row rows[] = {
        { "no such file", "/nowhere/contents.hlp", "cannot be found or cannot be read" },
        { "a folder", folder_.string(), "cannot be found or cannot be read" },
        { "a FIFO nobody writes to", fifo, "cannot be found or cannot be read" },
        { "a device", "/dev/zero", "cannot be found or cannot be read" },
        { "far too large", huge, "is larger than 8 MiB, too large for a help file" },
    };
    HelpWindow window;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.showFile(row.path);
        EXPECT_EQ(window.windowTitle(), "Tavrel Help");
        // The first row, for instance, expects "The help file /nowhere/contents.hlp cannot be
        // found or cannot be read."
        const QString expected = QString::fromStdString("The help file " + row.path + " " + row.why + ".");
        EXPECT_TRUE(window.shownText().contains(expected)) << window.shownText().toStdString();
    }
}

// Planted in the help folder, none of them hangs the viewer or fills its
// memory: each gets the viewer's message, and is left as it was.
TEST_F(HelpWindowTest, HostileFilesGetTheViewersMessageAtOnce)
{
    HelpWindow window;
    for (const tavrel::test::HostileCase& row : tavrel::test::hostileCases) {
        if (row.kind == tavrel::test::Hostile::garbage)
            continue;  // a regular file: shown as text
        SCOPED_TRACE(row.name);
        const fs::path planted = folder_ / (std::string(row.name) + ".hlp");
        // Stops the test if the case cannot be set up, since the checks below would then say
        // nothing about it.
        ASSERT_TRUE(tavrel::test::plantHostile(row.kind, planted));
        window.showFile(planted.string());
        // Checks only the start of the sentence, up to the path, and so leaves the reason open for
        // each kind.
        EXPECT_TRUE(window.shownText().contains(QString::fromStdString("The help file " + planted.string())))
            << window.shownText().toStdString();
        EXPECT_TRUE(tavrel::test::stillPlanted(row.kind, planted));
    }
}

// Walks one window through a link, a refused link, the instructions and closing; each title check
// depends on the step before it.
TEST_F(HelpWindowTest, LinksLeadToOtherHelpFilesBesideItAndEscapeCloses)
{
    write("first.hlp", "<html><head><title>First</title></head><body><a href=\"second.hlp\">on</a></body></html>");
    write("second.hlp", "<html><head><title>Second</title></head><body>the second page</body></html>");
    HelpWindow window;
    window.showFile((folder_ / "first.hlp").string());
    window.bringUp();
    // Showing a window is not immediate, and the key press at the end needs it on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* browser = window.findChild<QTextBrowser*>();
    ASSERT_TRUE(browser);
    // Sends the browser's signal directly instead of clicking, which would need the link's
    // position in the laid-out text. The address is relative, so the window has to find second.hlp
    // beside the file it shows.
    emit browser->anchorClicked(QUrl("second.hlp"));
    EXPECT_EQ(window.windowTitle(), "Second - Tavrel Help");
    emit browser->anchorClicked(QUrl("https://example.com/elsewhere"));  // nothing outside the help files
    // The unchanged title shows that the web address did not replace the page.
    EXPECT_EQ(window.windowTitle(), "Second - Tavrel Help");
    window.showHelpOnHelp();
    EXPECT_EQ(window.windowTitle(), "Using Help - Tavrel Help");
    EXPECT_TRUE(window.shownText().contains("Click Close or press Escape."));
    // The key goes to the window itself, not to the browser inside it.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// Named so that the screenshot tests' filter finds it.
class Screenshots : public HelpWindowTest {};

// Draws the window into a picture with grab and leaves comparing or updating to shoot. A failed
// save returns false, which shoot reports as a failure of the test.
TEST_F(Screenshots, HelpWindow)
{
    HelpWindow window;
    window.showFile(helpFolder + "/contents.hlp");
    window.bringUp();
    // Waits until the window is shown, so that the picture is taken of it at its displayed size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tavrel::test::shoot("help-window",
                        [&window](const std::string& path) { return window.grab().save(QString::fromStdString(path), "PNG"); });
}

}  // namespace
