// Whatever stands where the index should be, every operation answers at
// once with a clear message and changes nothing: no document is written, no
// line added, nothing planted is deleted or followed.

#include "IndexFixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>

namespace tavrel::indextest {
namespace {

using namespace std::string_literals;

std::string garbage()
{
    std::string bytes(16 * 1024, '\0');
    std::uint32_t seed = 99;
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

struct HostileCase {
    const char* name;
    friend void PrintTo(const HostileCase& row, std::ostream* os) { *os << row.name; }
    std::function<std::string(const fs::path& index)> plant;  // gives the DOCIDX value
    std::string_view message;
};

class HostileIndex : public IndexTest, public testing::WithParamInterface<HostileCase> {};

// What is planted, as far as a test can see it unchanged.
std::string fingerprint(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return "gone";
    std::string print = std::to_string(info.st_mode) + " " + std::to_string(info.st_size);
    if (S_ISREG(info.st_mode) && info.st_size < (1 << 20)) {
        std::ifstream in(path, std::ios::binary);
        print += std::string(std::istreambuf_iterator<char>(in), {});
    }
    return print;
}

TEST_P(HostileIndex, IsRefusedAtOnceWithAClearMessageAndNothingChanges)
{
    const std::string planted = GetParam().plant(indexPath());
    setProfile(planted, (root_ / "docs").string());
    const std::string before = fingerprint(planted);
    const std::string message(GetParam().message);

    EXPECT_EQ(index_.listDocumentDescriptions(), std::nullopt);
    EXPECT_EQ(index_.documentPathOf({"1.wri", "a"}), std::nullopt);
    EXPECT_EQ(reporter_.shown, (std::vector<std::string>{message, message}));
    EXPECT_EQ(index_.saveDocument("New lease", "text").failure, message);
    EXPECT_EQ(index_.removeDocument({"1.wri", "a"}), message);

    EXPECT_EQ(files_.lockPolls, 0);  // never waits on it
    EXPECT_EQ(fingerprint(planted), before);
    EXPECT_TRUE(fs::is_empty(root_ / "docs"));
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileIndex, testing::Values(
    HostileCase{"fifo", [](const fs::path& i) { mkfifo(i.c_str(), 0666); return i.string(); }, indexMessages::notAFile},
    HostileCase{"link_to_a_fifo",
                [](const fs::path& i) {
                    mkfifo((i.string() + ".fifo").c_str(), 0666);
                    fs::create_symlink(i.string() + ".fifo", i);
                    return i.string();
                },
                indexMessages::notAFile},
    HostileCase{"endless_device", [](const fs::path&) { return "/dev/zero"s; }, indexMessages::notAFile},
    HostileCase{"empty_device", [](const fs::path&) { return "/dev/null"s; }, indexMessages::notAFile},
    HostileCase{"folder", [](const fs::path& i) { fs::create_directories(i / "inside"); return i.string(); },
                indexMessages::notAFile},
    HostileCase{"link_to_nowhere",
                [](const fs::path& i) { fs::create_symlink(i.string() + ".gone", i); return i.string(); },
                indexMessages::notAFile},
    HostileCase{"link_loop", [](const fs::path& i) { fs::create_symlink(i, i); return i.string(); },
                indexMessages::notAFile},
    HostileCase{"huge",
                [](const fs::path& i) {
                    std::ofstream(i) << "1.wri a\r\n";
                    fs::resize_file(i, DocumentIndex::sizeLimit + 1);
                    return i.string();
                },
                indexMessages::tooLarge},
    HostileCase{"binary_garbage", [](const fs::path& i) { std::ofstream(i, std::ios::binary) << garbage(); return i.string(); },
                indexMessages::notText},
    HostileCase{"nul_in_a_line",
                [](const fs::path& i) { std::ofstream(i, std::ios::binary) << "1.wri a\r\n2\0.wri b\r\n"s; return i.string(); },
                indexMessages::notText}),
    [](const auto& info) { return std::string(info.param.name); });

// Another user holding the lock for longer than an operation waits gets a
// message, not a hung program, and nothing is changed meanwhile.
TEST_F(IndexTest, AnIndexLockedTooLongIsReportedAndLeftAlone)
{
    writeIndex("1.wri a\r\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open(indexPath().c_str(), O_RDWR);
        FileSystem files;
        const bool locked = files.tryLock(fd, true);
        (void)!write(ready[1], locked ? "1" : "0", 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');

    index_.setLockWait(std::chrono::milliseconds(200));
    EXPECT_EQ(index_.saveDocument("New", "text").failure, indexMessages::busy);
    EXPECT_EQ(index_.removeDocument({"1.wri", "a"}), indexMessages::busy);
    EXPECT_EQ(index_.listDocumentDescriptions(), std::nullopt);
    EXPECT_EQ(reporter_.shown, std::vector<std::string>{std::string(indexMessages::busy)});
    EXPECT_GT(files_.lockPolls, 3);  // each operation tried again while it waited
    EXPECT_EQ(indexBytes(), "1.wri a\r\n");
    EXPECT_TRUE(fs::is_empty(root_ / "docs"));

    kill(holder, SIGKILL);  // a holder that dies lets go of its lock
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(index_.saveDocument("New", "text").saved());
    EXPECT_EQ(indexBytes(), "1.wri a\r\n2.wri New\r\n");
}

// On a disk that has no locks (an NFS mount without its lock service, say)
// no operation can keep the others out: each says so at once and changes
// nothing; a first save leaves at most the empty index it could not lock,
// which lists nothing, as no index does.
TEST_F(IndexTest, AnIndexOnADiskWithoutLocksIsReportedAndLeftAlone)
{
    writeIndex("1.wri a\r\n");
    std::ofstream(root_ / "docs" / "1.wri") << "kept";
    files_.lockError = ENOLCK;
    const std::string cannotLock(indexMessages::cannotLock);
    EXPECT_EQ(index_.listDocuments(), std::nullopt);
    EXPECT_EQ(index_.documentPathOf({"1.wri", "a"}), std::nullopt);
    EXPECT_EQ(reporter_.shown, (std::vector<std::string>{cannotLock, cannotLock}));
    EXPECT_EQ(index_.saveDocument("New", "text").failure, cannotLock);
    EXPECT_EQ(index_.removeDocument({"1.wri", "a"}), cannotLock);
    EXPECT_EQ(files_.lockPolls, 0);
    EXPECT_EQ(indexBytes(), "1.wri a\r\n");
    EXPECT_EQ(readBytes(root_ / "docs" / "1.wri"), "kept");

    fs::remove(indexPath());
    EXPECT_EQ(index_.saveDocument("First", "text").failure, cannotLock);
    EXPECT_TRUE(!fs::exists(indexPath()) || indexBytes().empty());
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    std::vector<std::string> documents;
    for (const fs::path& file : fs::directory_iterator(root_ / "docs"))
        documents.push_back(file.filename().string());
    EXPECT_EQ(documents, std::vector<std::string>{"1.wri"});
}

// A line may name anything; only a plain, visible name in DOC other than the
// index's own files is a document that a removal deletes or a look-up gives.
TEST_F(IndexTest, ALineNamingNoDocumentIsNeverDeletedNorLookedUp)
{
    const fs::path docs = root_ / "docs";
    const fs::path index = docs / "documents.idx";  // where the setup puts it
    setProfile(index.string(), docs.string());
    std::ofstream(root_ / "victim") << "keep";
    std::ofstream(docs / ".profile") << "keep";
    for (const std::string name : {"documents.idx", ".profile", "../victim"}) {
        SCOPED_TRACE(name);
        std::ofstream(index, std::ios::binary) << name << " Old draft\r\n1.wri a\r\n";
        EXPECT_EQ(index_.documentPathOf({name, "Old draft"}), std::nullopt);
        EXPECT_EQ(index_.removeDocument({name, "Old draft"}), "");
        EXPECT_EQ(readBytes(index), "1.wri a\r\n");
        EXPECT_EQ(readBytes(root_ / "victim"), "keep");
        EXPECT_EQ(readBytes(docs / ".profile"), "keep");
    }
    EXPECT_TRUE(reporter_.shown.empty());
}

}  // namespace
}  // namespace tavrel::indextest
