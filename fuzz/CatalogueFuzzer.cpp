// The catalogue operations over an arbitrary catalogue: every top-level node,
// then the tree below each as the category dialog would open it, with the
// descriptions and display texts of every node on the way. A second part of
// the input, after the part separator, is read as a document list.

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLine.h"
#include "catalogue/DocumentList.h"
#include "fuzz/FuzzFolder.h"
#include "platform/Settings.h"

#include <deque>

using namespace tavrel;

namespace {

// The dialog makes one of these operations per click; a bound keeps a
// pathological catalogue from making one input take minutes.
constexpr int maxNodesVisited = 2000;

void checkNode(const Catalogue& catalogue, std::string_view line)
{
    TAVREL_FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    const std::string shown = nodeDisplayText(line);
    TAVREL_FUZZ_CHECK(shown.size() <= line.size() + 2);
    levelMark(line);
    documentListPath(line);
    for (const std::string& piece : catalogue.nodeDescription(firstWord(line)))
        TAVREL_FUZZ_CHECK(!piece.empty() && piece.size() <= 511 && piece.find('\n') == std::string::npos);
}

void walkTree(const Catalogue& catalogue)
{
    const TreeLists top = catalogue.topLevelNodes();
    TAVREL_FUZZ_CHECK(top.visible.size() == top.hidden.size());
    std::deque<std::string> open(top.hidden.begin(), top.hidden.end());
    for (std::size_t i = 0; i < top.hidden.size(); ++i)
        TAVREL_FUZZ_CHECK(top.visible[i] == nodeDisplayText(top.hidden[i]));

    int visited = 0;
    while (!open.empty() && visited < maxNodesVisited) {
        const std::string node = std::move(open.front());
        open.pop_front();
        ++visited;
        checkNode(catalogue, node);
        const FirstChild child = catalogue.firstChildLine(node);
        if (child.kind != FirstChild::Kind::node) {
            TAVREL_FUZZ_CHECK(child.line.empty());
            continue;
        }
        // The dialog lists a node's children by stepping from sibling to sibling.
        std::optional<std::string> sibling = child.line;
        for (int n = 0; sibling && n < 99 && visited + static_cast<int>(open.size()) < maxNodesVisited; ++n) {
            open.push_back(*sibling);
            sibling = catalogue.nextSiblingLine(*sibling);
        }
    }
}

void readList(std::string_view listBytes)
{
    const fuzz::fs::path& folder = fuzz::scratchFolder("catalogue");
    const fuzz::fs::path list = folder / "l.lst";
    fuzz::writeBytes(list, listBytes);
    const std::string programPath = list.string();
    const std::optional<TreeLists> entries = readDocumentList(programPath, "");
    if (!entries)
        return;
    TAVREL_FUZZ_CHECK(entries->visible.size() == entries->hidden.size());
    for (std::size_t i = 0; i < entries->hidden.size(); ++i) {
        const std::string& stored = entries->hidden[i];
        TAVREL_FUZZ_CHECK(stored.size() <= storedTextCapacity);
        TAVREL_FUZZ_CHECK(stored.ends_with("@" + programPath));
        TAVREL_FUZZ_CHECK(entries->visible[i].starts_with("        "));
        isDocumentEntry(stored);
        for (const std::string& line : documentDescription(stored, ""))
            TAVREL_FUZZ_CHECK(line.find('\n') == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Parts parts = fuzz::splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    const Catalogue catalogue(parts.first);
    walkTree(catalogue);
    // The operations also take texts that are not lines of this catalogue.
    catalogue.firstChildLine(parts.second.substr(0, 131));
    catalogue.nextSiblingLine(parts.second.substr(0, 131));
    catalogue.nodeDescription(parts.second.substr(0, 31));
    nodeDisplayText(parts.second.substr(0, 131));
    readList(parts.second);
    return 0;
}
