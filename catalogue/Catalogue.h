#pragma once

#include "catalogue/CatalogueLine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

class TextReader;

// The first child of a node: a catalogue line, the answer that the node's
// entries are documents (a "D" node), or neither.
struct FirstChild {
    enum class Kind { none, documents, node };
    Kind kind = Kind::none;
    std::string line;

    friend bool operator==(const FirstChild&, const FirstChild&) = default;
};

// The open catalogue. It never changes while it is open, so it is read once;
// every answer is the one a scan from the start of the file would give.
class Catalogue {
public:
    explicit Catalogue(std::string_view bytes);

    // Nothing when the file cannot be opened or read.
    static std::optional<Catalogue> open(std::string_view idxFile);

    TreeLists topLevelNodes() const;
    FirstChild firstChildLine(std::string_view storedText) const;
    std::optional<std::string> nextSiblingLine(std::string_view line) const;
    std::vector<std::string> nodeDescription(std::string_view key) const;

private:
    explicit Catalogue(TextReader reader);

    // The index of the first line that begins with `key`, line break removed.
    std::optional<std::size_t> findKey(std::string_view key) const;
    std::optional<std::string> lineWithKeyOrOtherMarker(std::string key, std::size_t marker) const;

    // The lines as read, each with its line feed, in one shared buffer: a
    // catalogue of thousands of lines opens without an allocation per line.
    std::shared_ptr<const std::string> text_;
    std::vector<std::string_view> lines_;
};

}  // namespace tavrel
