// The document index operations over an arbitrary index file, in a folder of
// its own with a profile that names the index and the documents folder. The
// input is the index, optionally followed by the part separator and bytes
// that choose a sequence of operations. After every operation the index must
// say what the operation promised: an added entry is the newest and names a
// document that does not exist yet, a removal takes out exactly one line, and
// a failure leaves the file byte for byte as it was.

#include "fuzz/FuzzFolder.h"
#include "library/DocumentIndex.h"
#include "library/IndexLines.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

using namespace tavrel;

namespace {

struct SilentReporter : MessageReporter {
    void show(std::string_view) override {}
};

const fuzz::fs::path& root()
{
    static const fuzz::fs::path folder = [] {
        const fuzz::fs::path& path = fuzz::scratchFolder("index");
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        fuzz::writeBytes(path / "NTAVREL.INI", "[NTAVRELDIR]\r\nDOCIDX=" + (path / "docs.idx").string() +
                                                   "\r\nDOC=" + (path / "docs").string() + "\r\n");
        return path;
    }();
    return folder;
}

fuzz::fs::path nativeDocument(const std::string& programPath)
{
    std::string path = programPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The description the save dialog hands over: one line of 1 to 127 characters
// (a Ctrl-Z would end the text of the index inside it).
std::string description(FuzzedDataProvider& ops)
{
    std::string text = ops.ConsumeRandomLengthString(127);
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r' || c == '\x1a'; });
    return text.empty() ? "x" : text;
}

void append(const DocumentIndex& index, FuzzedDataProvider& ops, const fuzz::fs::path& file)
{
    const bool existed = fuzz::fs::exists(file);
    const std::string before = fuzz::readBytes(file);
    const std::string text = description(ops);
    const SavedDocument saved = index.saveDocument(text, "document");
    if (!saved.saved()) {
        TAVREL_FUZZ_CHECK(fuzz::fs::exists(file) == existed);
        TAVREL_FUZZ_CHECK(fuzz::readBytes(file) == before);
        return;
    }
    const std::optional<std::vector<std::string>> listed = index.listDocumentDescriptions();
    TAVREL_FUZZ_CHECK(listed && !listed->empty() && listed->back() == asOneLine(text));
    // The new line names the document written for it, whole.
    const std::optional<std::vector<DocumentEntry>> entries = index.listDocuments();
    const std::optional<std::string> newest =
        entries && !entries->empty() ? index.documentPathOf(entries->back()) : std::nullopt;
    TAVREL_FUZZ_CHECK(newest.has_value() && nativeDocument(*newest) == fuzz::fs::path(saved.path));
    TAVREL_FUZZ_CHECK(fuzz::readBytes(saved.path) == "document");
}

void remove(const DocumentIndex& index, FuzzedDataProvider& ops, const fuzz::fs::path& file)
{
    const std::string before = fuzz::readBytes(file);
    const std::vector<IndexLine> lines = indexLines(before);
    const std::size_t position = ops.ConsumeIntegralInRange<std::size_t>(0, lines.size());
    const DocumentEntry entry = position < lines.size()
                                    ? DocumentEntry{std::string(lines[position].fileName()),
                                                    std::string(lines[position].description())}
                                    : DocumentEntry{"1.wri", description(ops)};
    const bool removed = index.removeDocument(entry).empty();
    for (const auto& leftover : fuzz::fs::directory_iterator(root()))
        TAVREL_FUZZ_CHECK(!leftover.path().filename().string().starts_with("docs.tmp"));
    if (!removed) {
        TAVREL_FUZZ_CHECK(fuzz::readBytes(file) == before);
        return;
    }
    std::string expected;
    bool skipped = false;
    for (const IndexLine& line : lines) {
        if (!skipped && line.fileName() == entry.fileName && line.description() == entry.description)
            skipped = true;
        else
            expected += line.bytes;
    }
    TAVREL_FUZZ_CHECK(skipped);
    if (!expected.empty() && expected.back() != '\n')
        expected += "\r\n";
    TAVREL_FUZZ_CHECK(fuzz::readBytes(file) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Parts parts = fuzz::splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    const fuzz::fs::path& folder = root();
    const fuzz::fs::path file = folder / "docs.idx";
    fuzz::fs::remove_all(folder / "docs");
    fuzz::fs::remove_all(file);
    fuzz::fs::create_directories(folder / "docs");

    FuzzedDataProvider ops(reinterpret_cast<const std::uint8_t*>(parts.second.data()), parts.second.size());
    // Mostly an index file; sometimes none yet, or a folder in its place.
    switch (ops.ConsumeIntegralInRange(0, 7)) {
    case 0: break;
    case 1: fuzz::fs::create_directory(file); break;
    default: fuzz::writeBytes(file, parts.first); break;
    }
    // Documents that already exist, as after a removal whose index update failed.
    for (int n = ops.ConsumeIntegralInRange(0, 3); n > 0; --n)
        fuzz::writeBytes(folder / "docs" / (std::to_string(ops.ConsumeIntegralInRange(1, 40)) + ".wri"), "old");

    SilentReporter reporter;
    const DocumentIndex index(reporter);
    index.listDocumentDescriptions();
    index.documentPathOf({"1.wri", ""});
    append(index, ops, file);  // every input saves at least once
    for (int step = 0; step < 16 && ops.remaining_bytes() > 0; ++step) {
        switch (ops.ConsumeIntegralInRange(0, 3)) {
        case 0: append(index, ops, file); break;
        case 1: remove(index, ops, file); break;
        case 2: {
            const std::optional<std::vector<DocumentEntry>> entries = index.listDocuments();
            if (!entries || entries->empty())
                break;
            const std::size_t position = ops.ConsumeIntegral<std::uint16_t>() % entries->size();
            if (const std::optional<std::string> path = index.documentPathOf((*entries)[position]))
                TAVREL_FUZZ_CHECK(path->starts_with((folder / "docs").string() + "\\"));
            break;
        }
        default:
            if (const std::optional<std::vector<std::string>> listed = index.listDocumentDescriptions())
                TAVREL_FUZZ_CHECK(listed->size() == indexLines(fuzz::readBytes(file)).size());
            break;
        }
    }
    return 0;
}
