#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The category dialog's two parallel lists: item p of `visible` is the display
// text of the tree item whose stored text is item p of `hidden`.
struct TreeLists {
    std::vector<std::string> visible;
    std::vector<std::string> hidden;

    friend bool operator==(const TreeLists&, const TreeLists&) = default;
};

// A line that begins with "~" belongs, as description, to the line above.
inline bool isDescriptionLine(std::string_view line) { return !line.empty() && line.front() == '~'; }

// The text up to, not including, the first blank.
inline std::string_view firstWord(std::string_view text) { return text.substr(0, text.find(' ')); }

// The text from after the key's blank up to the line's first "-" (or its
// end); nothing when the line has nothing after its key.
std::optional<std::string_view> levelMark(std::string_view line);

// The longest key a catalogue line may begin with.
inline constexpr std::size_t nodeKeyCapacity = 31;

// A key's node numbers, from the top level down, and its marker ("I" or
// "D"); nothing when the key is not one or more numbers from 1 to 99 without
// leading zeros, each followed by ";", then the marker and ";", in at most
// nodeKeyCapacity characters.
struct NodeKey {
    std::vector<int> numbers;
    char marker = 'I';

    friend bool operator==(const NodeKey&, const NodeKey&) = default;
};
std::optional<NodeKey> parseNodeKey(std::string_view key);

// The text a node line shows in the tree.
std::string nodeDisplayText(std::string_view line);

}  // namespace tavrel
