/*
 * Gives the index tests a scratch folder with its own profile, and a DocumentIndex whose messages
 * are recorded and whose file calls can be made to fail. A test writes the index bytes, sets the
 * step that is to fail, runs an operation on index_ and then reads back the index, the documents
 * folder and the messages. The file layer picks files by path when they are opened and remembers
 * their descriptors, so that later calls, which get only a descriptor, fail for the same files.
 */
#pragma once

#include "library/DocumentIndex.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include "tests/support/ScratchFolder.h"

namespace tavrel::indextest {

namespace fs = std::filesystem;
using test::readBytes;

inline const std::string indexFixtures = TAVREL_SOURCE_DIR "/tests/library/fixtures";

// Keeps copies, since the view passed to show need not outlive the call.
struct RecordingReporter : MessageReporter {
    void show(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

// The steps of writing a file that a test can make fail.
enum class Step { none, createTemporary, open, write, shortWrite, sync, close, rename, syncFolder };

class FaultyFileSystem : public FileSystem {
public:
    Step failing = Step::none;
    int folderSyncError = EIO;
    int writeError = ENOSPC;
    std::string onlyUnder;             // when set, only files whose path begins so fail
    std::vector<std::string> created;  // paths opened for creation, in order

    int open(const std::string& path, int flags, mode_t mode) override
    {
        // Folders are kept apart from files, so that Step::sync fails only for files and
        // Step::syncFolder only for folders.
        if (flags & O_DIRECTORY) {
            const int fd = FileSystem::open(path, flags, mode);
            folders_.insert(fd);
            return fd;
        }
        // Noted before a failure is chosen, so created also lists attempts that are then refused.
        if (flags & O_CREAT)
            created.push_back(path);
        const bool chosen = path.starts_with(onlyUnder);
        // The access mode is a masked value, not a flag of its own: O_RDONLY is 0 on Linux and
        // cannot be tested with & alone.
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        // Step::open spares opens for reading; Step::createTemporary picks opens with O_EXCL,
        // which insist on a new file.
        if (chosen && ((failing == Step::open && writing) || (failing == Step::createTemporary && (flags & O_EXCL))))
            return errno = EACCES, -1;
        const int fd = FileSystem::open(path, flags, mode);
        if (fd >= 0 && chosen)
            chosen_.insert(fd);
        return fd;
    }
    bool write(int fd, std::string_view bytes) override
    {
        if (!chosen_.count(fd))
            return FileSystem::write(fd, bytes);
        // The first half does reach the file before the failure is reported: of 9 bytes, 4 are
        // written.
        if (failing == Step::shortWrite)
            FileSystem::write(fd, bytes.substr(0, bytes.size() / 2));
        if (failing == Step::write || failing == Step::shortWrite)
            return errno = writeError, false;
        return FileSystem::write(fd, bytes);
    }
    bool sync(int fd) override
    {
        if (folders_.count(fd))
            return failing == Step::syncFolder ? (errno = folderSyncError, false) : FileSystem::sync(fd);
        return failing == Step::sync && chosen_.count(fd) ? (errno = EIO, false) : FileSystem::sync(fd);
    }
    bool close(int fd) override
    {
        // The descriptor is forgotten before it is closed, because the system may give the same
        // number to the next file opened. The real close runs even when a failure is reported, so
        // no descriptor leaks.
        const bool isFolder = folders_.erase(fd) > 0;
        const bool chosen = chosen_.erase(fd) > 0;
        const bool closed = FileSystem::close(fd);
        return failing == Step::close && !isFolder && chosen ? (errno = EIO, false) : closed;
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        return failing == Step::rename && from.starts_with(onlyUnder) ? (errno = EXDEV, false)
                                                                       : FileSystem::rename(from, to);
    }

private:
    std::set<int> folders_;
    std::set<int> chosen_;
};

// Removes the entry at `position` of the index as it is now, as the Remove
// dialog does with the entry it lists there; false when there is none.
inline bool removeAt(const DocumentIndex& index, std::size_t position)
{
    // False also stands for an index that cannot be listed and for a removal that returns a
    // message.
    const std::optional<std::vector<DocumentEntry>> entries = index.listDocuments();
    if (!entries || position >= entries->size())
        return false;
    return index.removeDocument((*entries)[position]).empty();
}

// A folder with a profile naming an index and a documents folder in it.
class IndexTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ / "docs");
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        setProfile(indexPath().string(), (root_ / "docs").string());
    }
    void setProfile(const std::string& index, const std::string& documents) const
    {
        // Opening the stream empties the file, so a second call replaces the whole profile.
        std::ofstream(root_ / "NTAVREL.INI") << "[NTAVRELDIR]\r\nDOCIDX=" << index << "\r\nDOC=" << documents << "\r\n";
    }
    fs::path indexPath() const { return root_ / "docs.idx"; }
    fs::path temporaryPath() const { return root_ / "docs.tmp"; }
    // Joined with a backslash, unlike the path a save returns: 2.wri gives docs\2.wri here.
    std::string documentPath(const std::string& name) const { return (root_ / "docs").string() + "\\" + name; }

    void writeIndex(const std::string& bytes) const { std::ofstream(indexPath(), std::ios::binary) << bytes; }
    void copyFixture(const char* name) const { fs::copy_file(fs::path(indexFixtures) / name, indexPath()); }
    std::string indexBytes() const { return readBytes(indexPath()); }
    // The temporary files of the index left in its folder and in DOC.
    std::vector<std::string> temporaryFiles() const
    {
        std::vector<std::string> found;
        for (const fs::path& folder : {root_, root_ / "docs"}) {
            for (const fs::path& file : fs::directory_iterator(folder)) {
                if (file.filename().string().starts_with("docs.tmp"))
                    found.push_back(file.string());
            }
        }
        return found;
    }

    // The order of these members matters: root_ refers into scratch_, and index_ is built from
    // reporter_ and files_, so each must come after what it uses.
    test::ScratchFolder scratch_{"index"};
    const fs::path& root_ = scratch_.path();
    RecordingReporter reporter_;
    FaultyFileSystem files_;
    DocumentIndex index_{reporter_, files_};
};

}  // namespace tavrel::indextest
