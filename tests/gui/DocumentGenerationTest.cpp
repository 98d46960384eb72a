// Writing the document of a saved interview and opening it in the word
// processor, and every way that can fail without harm.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestProfile.h"
#include "app/DocumentGeneration.h"
#include "app/MainMenuDialog.h"
#include "engine/AnswerTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/library/IndexFixture.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using indextest::FaultyFileSystem;
using indextest::Step;
using ui::Answer;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRecord;
using ui::testing::ScriptedUser;

const std::string templatePart =
    "/* the body */\n"
    "This lease is made between @1, landlord,\n"
    "and @2, tenant.\n"
    "\n"
    "#Pets\n"
    "The tenant may keep one @5.\n"
    "#Always\n"
    "The rent is $@3 a month.";
const std::string expectedDocument =
    " This lease is made between J. Landlord, landlord, and K. Tenant, tenant.\r\n"
    " The rent is $750.00 a month.";

const MessageRecord unableToCreate{ res::IDD_MAIN_MENU, "TAVREL: Unable to create file", "Orvane Tavrel",
                                    MessageIcon::Error, MessageButtons::Ok, Answer::Ok };

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A profile with an index whose newest line is 7.wri, the answers of a
// lease, and the main menu as the main window that owns the messages. The
// index and the documents are in a short temporary folder: DOCIDX holds at
// most 79 characters.
class DocumentGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::useResources(res::programResources());
        ui::testing::startWindowSystem();
        root_ = fs::temp_directory_path() / ("tavrel-generate-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        writeProfile("documents");
        fs::create_directories(documents());
        std::ofstream(index(), std::ios::binary) << "1.wri First lease\r\n7.wri Lease for Main Street\r\n";
        answerTable().resetAnswers();
        answerTable().appendAnswer("@1", "", "J. Landlord");
        answerTable().appendAnswer("@2", "", "K. Tenant");
        answerTable().appendAnswer("@3", "", "750.00");
        answerTable().appendAnswer("#Always", "", "");
    }
    void TearDown() override
    {
        answerTable().resetAnswers();
        fs::remove_all(root_);
    }

    // A user with the main menu open as the main window; the menu goes with
    // the user.
    static std::unique_ptr<ScriptedUser> newUser()
    {
        auto user = std::make_unique<ScriptedUser>();
        auto* menu = new MainMenuDialog;
        EXPECT_TRUE(menu->create());
        ui::setMainWindow(menu);
        return user;
    }

    // A generation that must end in "TAVREL: Unable to create file", owned
    // by the main window, with no word processor started.
    static void expectUnableToCreate(FileSystem& files = systemFileSystem())
    {
        const auto user = newUser();
        user->onMessage("TAVREL: Unable to create file", Answer::Ok);
        TextReader script(templatePart);
        EXPECT_FALSE(generateDocument(script, files));
        EXPECT_EQ(user->messages(), std::vector<MessageRecord>{ unableToCreate });
        EXPECT_TRUE(user->programStarts().empty());
    }

    void writeProfile(const std::string& documentFolder) const
    {
        profile.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\nDOCIDX=" +
                      index().string() + "\nDOC=" + (root_ / documentFolder).string() + "\n");
    }
    fs::path index() const { return root_ / "documents.idx"; }
    fs::path documents() const { return root_ / "documents"; }
    fs::path document() const { return documents() / "7.wri"; }
    std::vector<fs::path> documentFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(documents()))
            files.push_back(entry.path().filename());
        return files;
    }

    TestProfile profile;
    fs::path root_;
};

TEST_F(DocumentGeneration, WritesTheNewestDocumentAndOpensItInTheWordProcessor)
{
    const auto user = newUser();
    TextReader script(templatePart);
    EXPECT_TRUE(generateDocument(script));
    EXPECT_EQ(contents(document()), expectedDocument);
    EXPECT_EQ(user->programStarts(), std::vector<std::string>{ "write " + document().string() });
    EXPECT_TRUE(user->messages().empty());
    EXPECT_TRUE(script.atEnd());
}

TEST_F(DocumentGeneration, APathWithBlanksIsPassedWhole)
{
    writeProfile("my documents");
    fs::create_directories(root_ / "my documents");
    const auto user = newUser();
    TextReader script(templatePart);
    EXPECT_TRUE(generateDocument(script));
    const fs::path written = root_ / "my documents" / "7.wri";
    EXPECT_EQ(contents(written), expectedDocument);
    EXPECT_EQ(user->programStarts(), std::vector<std::string>{ "write " + written.string() });
}

TEST_F(DocumentGeneration, AFileOfThatNameIsNeverOverwritten)
{
    const fs::path elsewhere = root_ / "elsewhere.txt";
    struct Row {
        const char* name;
        void (*make)(const fs::path& document, const fs::path& elsewhere);
    };
    const Row rows[] = {
        { "a document", [](const fs::path& d, const fs::path&) { std::ofstream(d, std::ios::binary) << "old text"; } },
        { "a link to another file",
          [](const fs::path& d, const fs::path& e) {
              std::ofstream(e, std::ios::binary) << "old text";
              fs::create_symlink(e, d);
          } },
        { "a link to nowhere", [](const fs::path& d, const fs::path& e) { fs::create_symlink(e, d); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(document());
        fs::remove(elsewhere);
        row.make(document(), elsewhere);
        const bool hadTarget = fs::exists(elsewhere);
        expectUnableToCreate();
        EXPECT_TRUE(fs::is_symlink(document()) || contents(document()) == "old text");
        EXPECT_EQ(fs::exists(elsewhere), hadTarget);
        if (hadTarget) {
            EXPECT_EQ(contents(elsewhere), "old text");
        }
    }
}

TEST_F(DocumentGeneration, AFileThatCannotBeWrittenWholeIsRemovedAndNothingStarts)
{
    struct Row {
        const char* name;
        Step failing;
    };
    const Row rows[] = {
        { "it cannot be created", Step::open },
        { "nothing can be written", Step::write },
        { "half of it is written", Step::shortWrite },
        { "it cannot be put on the disk", Step::sync },
        { "it cannot be closed", Step::close },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FaultyFileSystem files;
        files.failing = row.failing;
        expectUnableToCreate(files);
        EXPECT_EQ(files.created, std::vector<std::string>{ document().string() });
        EXPECT_TRUE(documentFiles().empty());
    }
}

TEST_F(DocumentGeneration, AMissingDocumentsFolderIsReportedLikeAnyOtherCreateFailure)
{
    fs::remove_all(documents());
    expectUnableToCreate();
    EXPECT_FALSE(fs::exists(documents()));
}

TEST_F(DocumentGeneration, AnIndexThatCannotBeReadStopsItBeforeAnythingIsWritten)
{
    const MessageRecord unableToOpen{ -1, "TAVREL: Unable to open <sys> file", "Orvane Tavrel", MessageIcon::None,
                                      MessageButtons::Ok, Answer::Ok };
    struct Row {
        const char* name;
        void (*spoil)(const fs::path& index);
    };
    const Row rows[] = {
        { "no index", [](const fs::path& i) { fs::remove(i); } },
        { "a folder in its place",
          [](const fs::path& i) {
              fs::remove(i);
              fs::create_directory(i);
          } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.spoil(index());
        const auto user = newUser();
        user->onMessage("TAVREL: Unable to open <sys> file", Answer::Ok);
        TextReader script(templatePart);
        EXPECT_FALSE(generateDocument(script));
        EXPECT_EQ(user->messages(), std::vector<MessageRecord>{ unableToOpen });
        EXPECT_TRUE(user->programStarts().empty());
        EXPECT_TRUE(documentFiles().empty());
        fs::remove_all(index());
    }
}

TEST_F(DocumentGeneration, AnEmptyIndexWritesNothingAndSaysNothing)
{
    std::ofstream(index(), std::ios::binary | std::ios::trunc);
    const auto user = newUser();
    TextReader script(templatePart);
    EXPECT_FALSE(generateDocument(script));
    EXPECT_TRUE(user->messages().empty());
    EXPECT_TRUE(user->programStarts().empty());
    EXPECT_TRUE(documentFiles().empty());
}

}  // namespace
}  // namespace tavrel
