// The document of a finished interview: merged before it is saved, saved
// whole under the new line's number and never over another file, and opened
// in the word processor; every way the save can fail leaves no trace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestProfile.h"
#include "app/DocumentGeneration.h"
#include "app/MainMenuDialog.h"
#include "engine/Interview.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "library/DocumentIndex.h"
#include "tests/library/IndexFixture.h"
#include "tests/support/ScratchFolder.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;
using indextest::FaultyFileSystem;
using indextest::Step;
using test::readBytes;
using ui::Answer;
using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageRecord;
using ui::testing::ScriptedUser;

// A small lease template is merged with four answers, saved through DocumentIndex, and then
// compared byte for byte with what the folder and the index hold. SetUp() gives each test an index
// that ends at 7.wri, and save() does the merge and the save in one call, on the real file system
// or on one that fails at a chosen step. The paths that writeProfile() puts into DOCIDX and DOC
// must be the ones that index() and documents() return, or a test would look in the wrong place.
const std::string templatePart =
    "/* the body */\n"
    "This lease is made between @1, landlord,\n"
    "and @2, tenant.\n"
    "\n"
    "#Pets\n"
    "The tenant may keep one @5.\n"
    "#Always\n"
    "The rent is $@3 a month.";
// The lines of a paragraph are joined by one blank, each paragraph starts with a blank, and CR LF
// stands between paragraphs but not after the last. #Pets has no answer, so its paragraph is left
// out together with its unanswered @5; #Always has one, so the rent stays and $@3 becomes $750.00.
const std::string expectedDocument =
    " This lease is made between J. Landlord, landlord, and K. Tenant, tenant.\r\n"
    " The rent is $750.00 a month.";

// A profile with an index whose newest line is 7.wri, so the next save is 8.wri, the answers of a
// lease, and the main menu as the main window that owns the messages. The
// index and the documents are in a short temporary folder: DOCIDX holds at
// most 79 characters.
class DocumentGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resources in use belong to the whole process, so a test that ran earlier in it may
        // have left another set, or none.
        ui::useResources(res::programResources());
        ui::testing::startWindowSystem();
        writeProfile("documents");
        fs::create_directories(documents());
        // The stream is a temporary, closed at the end of the statement, so the index is complete
        // before a save reads it. Binary mode keeps the CR LF as written.
        std::ofstream(index(), std::ios::binary) << "1.wri First lease\r\n7.wri Lease for Main Street\r\n";
        interview_.resetAnswers();
        interview_.answers.appendAnswer("@1", "", "J. Landlord");
        interview_.answers.appendAnswer("@2", "", "K. Tenant");
        interview_.answers.appendAnswer("@3", "", "750.00");
        interview_.answers.appendAnswer("#Always", "", "");
    }

    // A user with the main menu open as the main window; the menu goes with
    // the user.
    std::unique_ptr<ScriptedUser> newUser()
    {
        auto user = std::make_unique<ScriptedUser>();
        auto* menu = new MainMenuDialog(session_);
        // A failure is only noted here, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(menu->create());
        ui::setMainWindow(menu);
        return user;
    }

    // The lease merged and saved as the Save dialog saves it.
    SavedDocument save(FileSystem& files = systemFileSystem()) const
    {
        TextReader script(templatePart);
        // A merge that gives nothing is saved as an empty document, which the comparison with
        // expectedDocument then shows.
        const std::optional<std::string> bytes = mergeDocument(interview_, script);
        EXPECT_TRUE(script.atEnd());
        indextest::RecordingReporter reporter;
        return DocumentIndex(reporter, files).saveDocument("Lease", bytes.value_or(""));
    }

    void writeProfile(const std::string& documentFolder) const
    {
        profile.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\nDOCIDX=" +
                      index().string() + "\nDOC=" + (root_ / documentFolder).string() + "\n");
    }
    fs::path index() const { return root_ / "documents.idx"; }
    fs::path documents() const { return root_ / "documents"; }
    // The newest line of the index is 7.wri, so the next number to try is 7 + 1 = 8.
    fs::path document() const { return documents() / "8.wri"; }
    std::vector<fs::path> documentFiles() const
    {
        std::vector<fs::path> files;
        // Every name counts, so a temporary file left behind by a failed save is found as well.
        // The iterator throws when the folder is missing, so this cannot be called once the folder
        // is removed.
        for (const auto& entry : fs::directory_iterator(documents()))
            files.push_back(entry.path().filename());
        return files;
    }

    TestProfile profile;
    test::ScratchFolder scratch_{"generate"};
    // Members are initialised in the order they are declared, so scratch_ has to stand before this
    // reference to its path.
    const fs::path& root_ = scratch_.path();
    ProgramSession session_;
    Interview interview_;
};

TEST_F(DocumentGeneration, TheMergedDocumentIsSavedUnderTheNewNumberAndOpenedInTheWordProcessor)
{
    for (const std::string folder : { "documents", "my documents" }) {
        SCOPED_TRACE(folder);
        writeProfile(folder);
        fs::create_directories(root_ / folder);
        // The save of the pass before added 8.wri to the index; without a fresh one the second
        // folder would get 9.wri.
        std::ofstream(index(), std::ios::binary) << "1.wri First lease\r\n7.wri Lease for Main Street\r\n";
        const auto user = newUser();
        const SavedDocument saved = save();
        ASSERT_TRUE(saved.saved()) << saved.failure;
        const fs::path written = root_ / folder / "8.wri";
        EXPECT_EQ(saved.path, written.string());
        EXPECT_EQ(readBytes(written), expectedDocument);
        EXPECT_EQ(readBytes(index()), "1.wri First lease\r\n7.wri Lease for Main Street\r\n8.wri Lease\r\n");
        openInWordProcessor(saved.path);
        EXPECT_EQ(user->programStarts(), std::vector<std::string>{ "write " + written.string() });  // blanks and all
        EXPECT_TRUE(user->messages().empty());
    }
}

TEST_F(DocumentGeneration, AFileOfTheNewNumbersNameIsNeverOverwrittenNorFollowed)
{
    const fs::path elsewhere = root_ / "elsewhere.txt";
    struct Row {
        const char* name;
        void (*make)(const fs::path& document, const fs::path& elsewhere);
    };
    // In each row something already has the name 8.wri. The link to nowhere is the hard one: a
    // check that follows links says that nothing is there, and a plain write would then create
    // elsewhere.txt through the link.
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
        fs::remove_all(documents());
        fs::create_directories(documents());
        // The last row needs a link whose target is missing, and the row before it creates that
        // target.
        fs::remove(elsewhere);
        std::ofstream(index(), std::ios::binary) << "1.wri First lease\r\n7.wri Lease for Main Street\r\n";
        row.make(document(), elsewhere);
        // True for the link to another file alone; the other two rows make no elsewhere.txt.
        const bool hadTarget = fs::exists(elsewhere);
        const SavedDocument saved = save();
        ASSERT_TRUE(saved.saved());
        EXPECT_EQ(saved.path, (documents() / "9.wri").string());
        EXPECT_EQ(readBytes(saved.path), expectedDocument);
        // A link only has to be a link still, since its target is checked below; a plain file must
        // keep its old text.
        EXPECT_TRUE(fs::is_symlink(document()) || readBytes(document()) == "old text");
        EXPECT_EQ(fs::exists(elsewhere), hadTarget);
        if (hadTarget) {
            EXPECT_EQ(readBytes(elsewhere), "old text");
        }
    }
}

TEST_F(DocumentGeneration, ADocumentThatCannotBeWrittenWholeLeavesNoFileAndNoLine)
{
    struct Row {
        const char* name;
        Step failing;
        const char* failure;
    };
    // The failing write says the disk is full, which the message names.
    const Row rows[] = {
        { "it cannot be created", Step::createTemporary, "TAVREL: Unable to create file" },
        { "nothing can be written", Step::write, "TAVREL: Unable to create file: the disk is full" },
        { "half of it is written", Step::shortWrite, "TAVREL: Unable to create file: the disk is full" },
        { "it cannot be put on the disk", Step::sync, "TAVREL: Unable to create file" },
        { "it cannot be closed", Step::close, "TAVREL: Unable to create file" },
    };
    const std::string before = readBytes(index());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FaultyFileSystem files;
        files.failing = row.failing;
        // Aims the failure at the document, so that what is tested is a document that fails before
        // its line is recorded.
        files.onlyUnder = documents().string();
        EXPECT_EQ(save(files).failure, row.failure);
        EXPECT_EQ(readBytes(index()), before);
        EXPECT_TRUE(documentFiles().empty());
    }
    // This comes after the loop because documentFiles() needs the folder. The save below uses the
    // real file system, so the failure is a real one.
    fs::remove_all(documents());
    EXPECT_EQ(save().failure, "TAVREL: Unable to create file");  // no documents folder
    EXPECT_EQ(readBytes(index()), before);
}

}  // namespace
}  // namespace tavrel
