/*
 * Checks how reads behave when the path holds something other than an ordinary file, and where
 * size limits take effect. The parameterised tests plant one kind of thing in a scratch folder,
 * read it directly or as the profile, compare the outcome with text, and then ask whether the
 * planted thing is still there. The two ReadLimits tests write ordinary files of known length and
 * read them whole or in pieces, on either side of the limit.
 */
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;
using tavrel::test::Hostile;
using tavrel::test::HostileCase;

namespace {

class HostileReads : public testing::TestWithParam<HostileCase> {
protected:
    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in
    // a function that returns a path.
    fs::path plant(const char* name)
    {
        const fs::path path = folder_ / name;
        EXPECT_TRUE(tavrel::test::plantHostile(GetParam().kind, path));
        return path;
    }

    tavrel::test::ScratchFolder scratch_{"hostile"};
    // Refers into scratch_, so it must stay declared after it: members are initialised in the
    // order they are declared.
    const fs::path& folder_ = scratch_.path();
};

// Garbage is still a regular file, so its expected text is the byte count of a successful read;
// the other kinds expect the words of a refusal.
std::string expectedRefusal(Hostile kind)
{
    switch (kind) {
    case Hostile::fifo:
    case Hostile::deviceZero:
    case Hostile::folder: return "not a regular file";
    case Hostile::danglingLink:
    case Hostile::linkLoop: return "cannot be opened";
    case Hostile::hugeSparse: return "too large";
    case Hostile::garbage: return "read " + std::to_string(tavrel::test::garbageBytes().size());
    }
    return {};
}

TEST_P(HostileReads, ARegularFileIsReadAndAnythingElseRefusedAtOnce)
{
    const fs::path path = plant("planted");
    // Opening a fifo that has no writer normally blocks, and a zero device never reaches an end,
    // so the read runs under a limit of 10. Success and refusal both become text, which lets one
    // comparison cover every kind.
    const std::string result = tavrel::test::withinSeconds(10, [&] {
        tavrel::ReadRefusal refusal = tavrel::ReadRefusal::none;
        const std::optional<std::string> bytes = tavrel::readFileBytes(path.string(), {}, &refusal);
        return bytes ? "read " + std::to_string(bytes->size()) : std::string(tavrel::refusalText(refusal));
    });
    EXPECT_EQ(result, expectedRefusal(GetParam().kind));
    EXPECT_TRUE(tavrel::test::stillPlanted(GetParam().kind, path));
}

TEST_P(HostileReads, AProfileInTheirPlaceGivesEveryKeyEmpty)
{
    const fs::path path = plant("NTAVREL.INI");
    // Points the profile lookup at the scratch folder, where the planted thing bears the profile's
    // name.
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    const std::string result = tavrel::test::withinSeconds(10, [] {
        return "DOC=" + tavrel::readSetting("DOC", 79) + " PATH=" + tavrel::readSetting("PATH", 131);
    });
    // Holds for garbage too: that file can be read, but neither key is found in it.
    EXPECT_EQ(result, "DOC= PATH=");
    EXPECT_TRUE(tavrel::test::stillPlanted(GetParam().kind, path));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileReads, testing::ValuesIn(tavrel::test::hostileCases),
                         tavrel::test::hostileCaseName);

// What the limit is for: a file past it is refused without being read.
TEST(ReadLimits, AFileOneByteOverItsLimitIsRefusedAndOneAtItRead)
{
    // The process number keeps two runs at the same time from sharing a file.
    const fs::path path = fs::temp_directory_path() / ("tavrel-limit-" + std::to_string(getpid()));
    std::string bytes(1000, 'x');
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    tavrel::ReadRefusal refusal = tavrel::ReadRefusal::none;
    // The file has 1000 bytes: a limit of 999 refuses it, while 1000 itself still passes.
    EXPECT_EQ(tavrel::readFileBytes(path.string(), {.sizeLimit = 999}, &refusal), std::nullopt);
    EXPECT_EQ(refusal, tavrel::ReadRefusal::tooLarge);
    EXPECT_EQ(tavrel::readFileBytes(path.string(), {.sizeLimit = 1000}), bytes);
    fs::remove(path);
}

// A file read a piece at a time holds its limit for the bytes read, so one
// that grows while it is read stops at the limit as a whole read would.
TEST(ReadLimits, AStreamedFileComesInPiecesAndStopsWhereItGrowsPastItsLimit)
{
    tavrel::test::ScratchFolder scratch("stream");
    const fs::path path = scratch.path() / "table";
    // Three full pieces and 7 bytes over, so the last piece is a short one and the count below
    // must be 4.
    const std::string bytes(3 * tavrel::FileByteStream::pieceSize + 7, 'x');
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::optional<tavrel::FileByteStream> stream = tavrel::FileByteStream::open(path.string(), {.sizeLimit = bytes.size()});
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->openedSize(), bytes.size());
    std::string read;
    int pieces = 0;
    // readPiece appends to the string, so after the first piece it holds at most one pieceSize,
    // after the second at most two.
    for (; stream->readPiece(read); ++pieces)
        EXPECT_LE(read.size(), (pieces + 1) * tavrel::FileByteStream::pieceSize);
    EXPECT_EQ(pieces, 4);
    EXPECT_EQ(stream->refusal(), tavrel::ReadRefusal::none);
    EXPECT_EQ(read, bytes);

    // Grown by one byte after it was opened: the last piece passes the limit.
    stream->rewind();
    {
        std::FILE* file = std::fopen(path.c_str(), "ab");
        ASSERT_TRUE(file);
        std::fputc('y', file);
        std::fclose(file);
    }
    read.clear();
    while (stream->readPiece(read)) {
    }
    EXPECT_EQ(stream->refusal(), tavrel::ReadRefusal::tooLarge);
    // The limit is three pieces and 7 bytes, and the file now has 8 bytes after the third piece.
    // The piece that would pass the limit is not appended, so only the three full ones remain.
    EXPECT_EQ(read.size(), 3 * tavrel::FileByteStream::pieceSize);
}

}  // namespace
