/*
 * Checks a batch table's header against what the run knows: names are trimmed in place, then
 * compared exactly with the questions, the ignored names and the description, and the positions
 * left over are returned.
 */
#include "tools/tavrel-build/BatchColumns.h"

#include <algorithm>
#include <string_view>

namespace tavrel::build {

namespace {

bool listed(const std::vector<std::string>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "NAME[k]" with k from 1 to 5, the text typed for a "KEY IN VALUE" option.
std::string_view keyedQuestion(std::string_view name)
{
    // The size test comes first, so size() - 3 cannot wrap. "A[2]" gives "A"; "A[12]" gives
    // nothing, as its third character from the end is 1, not "[".
    if (name.size() < 4 || name.back() != ']' || name[name.size() - 3] != '[' || name[name.size() - 2] < '1' ||
        name[name.size() - 2] > '5')
        return {};
    return name.substr(0, name.size() - 3);
}

}  // namespace

void trimHeader(std::vector<std::string>& header)
{
    for (std::string& name : header) {
        const std::size_t first = name.find_first_not_of(" \t");
        const std::size_t last = name.find_last_not_of(" \t");
        // A name of blanks only becomes empty; without this case substr would get npos as its
        // start and throw.
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    }
}

std::vector<std::size_t> unusedColumns(const std::vector<std::string>& header, const ColumnRules& rules)
{
    std::vector<std::size_t> unused;
    if (rules.ignoreExtra)
        return unused;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& name = header[i];
        const std::string_view keyed = keyedQuestion(name);
        const bool used = listed(rules.questionNames, name) || (!keyed.empty() && listed(rules.questionNames, keyed)) ||
                          listed(rules.ignored, name) || (rules.description && *rules.description == name);
        if (!used)
            unused.push_back(i);
    }
    return unused;
}

}  // namespace tavrel::build
