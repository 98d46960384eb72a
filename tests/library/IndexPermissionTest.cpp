// The index operations on files and folders the user may not read or write.
// They run in a child that is not root (see runUnprivileged), since root
// reads and writes whatever the permissions say.

#include "IndexFixture.h"
#include "tests/support/Unprivileged.h"

#include <functional>

namespace tavrel::indextest {
namespace {

// In the third line the first blank ends the file name and the second belongs to the description,
// which is therefore " Starts with a blank".
const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";

// Turns a missing path into the word "none", so that a probe can return look-ups as plain text.
std::string shown(const std::optional<std::string>& path) { return path ? *path : "none"; }

struct PermissionCase {
    const char* name;
    friend void PrintTo(const PermissionCase& row, std::ostream* os) { *os << row.name; }
    // The mode in indexMode is applied only when there is an index.
    std::optional<std::string> index;  // nothing: no index yet
    fs::perms indexMode;
    fs::perms folderMode;
    fs::perms profileMode;
    // Runs in the child and returns its findings as text, the one form in which they reach the
    // parent's comparison.
    std::function<std::string(const DocumentIndex&)> probe;
    std::string result;  // what the probe returns, then the messages shown
};

class IndexPermissions : public IndexTest, public testing::WithParamInterface<PermissionCase> {};

// Each row sets up the files as the test's own user, runs its probe in the child, then checks in
// the parent that the index has the same bytes, or is still absent.
TEST_P(IndexPermissions, FailWithoutChangingTheIndex)
{
    const PermissionCase& row = GetParam();
    if (row.index) {
        // Written before its mode is set, and before the folder is closed, as either could refuse
        // the write to a user who is not root.
        writeIndex(*row.index);
        fs::permissions(indexPath(), row.indexMode);
    }
    // The documents folder is left open to all, so a refusal comes from the index, the profile or
    // the folder around them.
    fs::permissions(root_ / "docs", fs::perms::all);
    fs::permissions(root_ / "NTAVREL.INI", row.profileMode);
    fs::permissions(root_, row.folderMode);

    const std::string result = test::runUnprivileged([&] {
        RecordingReporter reporter;
        // The probe finishes before reporter.shown is read below, so the messages it caused are
        // all there.
        const std::string probed = row.probe(DocumentIndex(reporter));
        std::string text = probed + " |";
        // The reporter fills up in the child's memory, so its messages must travel in the returned
        // text. Two look-ups that find nothing and report once each give "none none | M M", where
        // M is the message.
        for (const std::string& message : reporter.shown)
            text += " " + message;
        return text;
    });
    // A closed folder lets an owner who is not root delete nothing in it, so it is opened again
    // before the checks.
    fs::permissions(root_, fs::perms::all);
    EXPECT_EQ(result, row.result);
    // A refused first save must not leave even an empty index behind, hence the check for absence
    // in the other branch.
    if (row.index)
        EXPECT_EQ(indexBytes(), *row.index);
    else
        EXPECT_FALSE(fs::exists(indexPath()));
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

// Stops reading in both setups: the owner has write alone, and a child running as another user has
// no permission at all.
constexpr fs::perms writeOnly = fs::perms::owner_write;
constexpr fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms readWrite = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
constexpr fs::perms openFolder = fs::perms::all;
// Read and search without write: files inside can be reached and opened, but none can be created,
// renamed or deleted there.
constexpr fs::perms closedFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

std::string listed(const DocumentIndex& index)
{
    // No list at all and an empty list are told apart: the first gives "no index", the second
    // would give "0 entries".
    const auto descriptions = index.listDocumentDescriptions();
    return descriptions ? std::to_string(descriptions->size()) + " entries" : "no index";
}

// Made a std::string so that the rows can join it to literals with +.
const std::string openMessage(indexMessages::unableToOpen);

// A save appends to an existing index, so the index's own mode decides. A first save must create
// the file and a removal puts a new file in the old one's place, so both need a writable folder,
// even where the index itself is writable.
INSTANTIATE_TEST_SUITE_P(Cases, IndexPermissions, testing::Values(
    PermissionCase{"unreadable_index_is_no_index", three, writeOnly, openFolder, readOnly, listed, "no index |"},
    PermissionCase{"unreadable_index_look_ups_report_it", three, writeOnly, openFolder, readOnly,
                   [](const DocumentIndex& index) {
                       // Both entries are in the index, so "none" comes from the failed read and
                       // not from a missing line. Each look-up reports on its own, which gives the
                       // message twice.
                       return shown(index.documentPathOf({"1.wri", "First will"})) + " " +
                              shown(index.documentPathOf({"3.wri", " Starts with a blank"}));
                   },
                   "none none | " + openMessage + " " + openMessage},
    PermissionCase{"unreadable_index_is_never_emptied_by_a_save", three, writeOnly, openFolder, readOnly,
                   [](const DocumentIndex& index) { return std::string(index.saveDocument("New", "").failure); },
                   std::string(indexMessages::unableToUpdate) + " | " + openMessage},
    PermissionCase{"unreadable_index_is_not_rewritten_by_a_removal", three, writeOnly, openFolder, readOnly,
                   [](const DocumentIndex& index) { return std::string(removeAt(index, 1) ? "removed" : "failed"); },
                   "failed |"},
    PermissionCase{"read_only_index_refuses_a_save", three, readOnly, openFolder, readOnly,
                   [](const DocumentIndex& index) { return std::string(index.saveDocument("New", "").failure); },
                   std::string(indexMessages::unableToAppend) + " |"},
    PermissionCase{"read_only_folder_refuses_the_first_save", std::nullopt, readWrite, closedFolder, readOnly,
                   [](const DocumentIndex& index) { return std::string(index.saveDocument("New", "").failure); },
                   std::string(indexMessages::unableToCreate) + " |"},
    PermissionCase{"read_only_folder_refuses_a_removal", three, readWrite, closedFolder, readOnly,
                   [](const DocumentIndex& index) { return std::string(removeAt(index, 1) ? "removed" : "failed"); },
                   "failed |"},
    PermissionCase{"unreadable_profile_names_no_index", three, readWrite, openFolder, writeOnly,
                   [](const DocumentIndex& index) {
                       // The index itself can be read and written here. With the profile
                       // unreadable its path is unknown, so listing finds no index, the save
                       // fails, and the existing file must stay as it was.
                       return listed(index) + " " + std::string(index.saveDocument("New", "").failure);
                   },
                   "no index " + std::string(indexMessages::unableToCreate) + " |"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrel::indextest
