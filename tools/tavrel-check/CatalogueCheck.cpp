/*
 * Follows a catalogue to everything it names and reports what would keep a category or document
 * from opening. run reads the node lines, each "D" node leads to its document list, and each
 * document entry there leads to its build script, which is handed to checkScript. The walk shares
 * one record of node numbers, which is judged for gaps once every line is read, and one set of
 * files already checked, so a list or script named twice is examined once. Findings are collected
 * along the way, and most of them do not end the walk.
 */
#include "tools/tavrel-check/CatalogueCheck.h"

#include "catalogue/CatalogueLine.h"
#include "catalogue/DocumentList.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"
#include "tools/tavrel-check/ScriptCheck.h"
#include "tools/common/Quoted.h"
#include "resources/Messages.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tavrel::check {

namespace {

// Writes the numbers as a key spells them, without the marker: 4 and 2 give "4;2;".
std::string keyText(const std::vector<int>& numbers)
{
    std::string text;
    for (const int n : numbers)
        text += std::to_string(n) + ";";
    return text;
}

// The texts the category dialog shows when a list cannot be read.
std::string missingListMessage(std::string_view path) { return quoted(res::listDoesNotExistMessage(path)); }

// Holds the state of one walk. file_ is the catalogue's path as given; it locates the catalogue's
// findings and is also the base from which list and script paths are resolved, so run sets it
// before anything else.
class CatalogueWalk {
public:
    explicit CatalogueWalk(Findings& findings) : findings_(findings) {}

    std::size_t run(const std::string& path);

private:
    void checkNodeLine(std::string_view line, std::size_t number);
    void checkNumbering();
    void checkList(std::string_view listPath, std::size_t number);
    void checkEntry(std::string_view line, std::size_t number, std::string_view listPath, const std::string& listFile);

    Findings& findings_;
    std::string file_;
    std::map<std::vector<int>, std::size_t> nodeLines_;  // node numbers and the line that holds them first
    // Lists and scripts together, under their native paths. A file enters only after it was
    // opened, so the size of the set is also the number of files read besides the catalogue.
    std::set<std::string> checkedFiles_;
};

void CatalogueWalk::checkNodeLine(std::string_view line, std::size_t number)
{
    const std::string_view key = firstWord(line);
    const std::optional<NodeKey> parsed = parseNodeKey(key);
    if (!parsed) {
        findings_.error(file_, number,
                        "the key " + quoted(key)
                            + " is not well formed, so the tree never finds this node; write node numbers from 1 "
                              "to 99 without leading zeros, each followed by \";\", then \"I\" or \"D\" and \";\", "
                              "in at most " + std::to_string(nodeKeyCapacity) + " characters, as in 4;2;D;");
        return;
    }
    // emplace leaves an existing entry alone, so first points to the earlier line when the number
    // is used again. A repeated node is only a warning, and its own list is still checked below.
    const auto [first, isNew] = nodeLines_.emplace(parsed->numbers, number);
    if (!isNew)
        findings_.warning(file_, number,
                          "the node number " + keyText(parsed->numbers) + " is used again (first on line "
                              + std::to_string(first->second)
                              + "), and the tree finds only one of these lines; give each node a number of its own");
    if (parsed->marker != 'D')
        return;
    const std::string_view listPath = documentListPath(line);
    if (listPath.empty()) {
        findings_.error(file_, number,
                        "this \"D\" node names no document list, so opening it shows " + missingListMessage("")
                            + "; end the line with the list's path, beginning with \"\\\", as in ;\\lists\\leases.lst");
        return;
    }
    checkList(listPath, number);
}

// The children of a node stop at the first missing number.
void CatalogueWalk::checkNumbering()
{
    for (const auto& [numbers, number] : nodeLines_) {
        // Top-level nodes have no parent to be children of, and a child numbered 1 has none before
        // it. For the others only the direct predecessor is looked up: with children 1, 3 and 4,
        // node 3 is reported and node 4 is not, so one gap gives one warning.
        if (numbers.size() < 2 || numbers.back() == 1)
            continue;
        std::vector<int> previous = numbers;
        --previous.back();
        if (nodeLines_.contains(previous))
            continue;
        findings_.warning(file_, number,
                          "node " + keyText(numbers) + " is never shown: the children of a node stop at the first "
                              "missing number, and there is no " + keyText(previous)
                              + "; number the children 1, 2, 3 and so on without gaps");
    }
}

void CatalogueWalk::checkList(std::string_view listPath, std::size_t number)
{
    const std::string listFile = nativePathForReading(listPath, file_);
    std::optional<TextReader> list = TextReader::openFile(listFile);
    if (!list) {
        findings_.error(file_, number,
                        "the document list " + quoted(listPath) + " cannot be found (looked for as " + listFile
                            + "), so opening this category shows " + missingListMessage(listPath)
                            + "; correct the path or add the list");
        return;
    }
    // Stands after the opening, so a missing list is reported at every node that names it, while a
    // list that was found is read only once.
    if (!checkedFiles_.insert(listFile).second)
        return;
    checkLineLengths(*list, listFile, findings_);
    std::string raw;
    // The position is marked before each read, at the start of the line about to be read, so that
    // lineNumberAt gives that line's number. line is a view into raw and holds only until the next
    // read.
    for (TextReader::Position at = list->mark(); list->readLine(raw); at = list->mark()) {
        const std::string_view line = withoutLineFeed(raw);
        if (!isDescriptionLine(line))
            checkEntry(line, list->lineNumberAt(at), listPath, listFile);
    }
}

void CatalogueWalk::checkEntry(std::string_view line, std::size_t number, std::string_view listPath,
                               const std::string& listFile)
{
    // A line of 60 characters in \lists\leases.lst is stored as 60 + 1 + 17 = 78 characters. The
    // length is tested before the kind of line, so separators are measured too.
    const std::size_t stored = line.size() + 1 + listPath.size();
    if (stored > storedTextCapacity)
        findings_.warning(listFile, number,
                          "this entry's stored text (the line, \"@\" and the list's path) has "
                              + std::to_string(stored)
                              + " characters, more than the " + std::to_string(storedTextCapacity)
                              + " the category dialog keeps, so the list does not open and shows " + missingListMessage(listPath)
                              + "; shorten the title or the list's path");
    const std::string_view fileName = firstWord(line);
    if (!isDocumentEntry(line) || line.find(separatorFileName) != std::string_view::npos)
        return;
    // A document's build script lies in the folder of its list.
    const std::string scriptPath =
        std::string(listPath.substr(0, listPath.rfind('\\') + 1)) + std::string(fileName);
    // The folder keeps its last backslash: \lists\leases.lst and the name a.scr give \lists\a.scr.
    // In a list path without a backslash, rfind's npos plus 1 wraps to 0, and the file name stands
    // alone.
    const std::string scriptFile = nativePathForReading(scriptPath, file_);
    std::optional<TextReader> script = TextReader::openFile(scriptFile);
    if (!script) {
        findings_.error(listFile, number,
                        "the build script " + quoted(fileName) + " cannot be found (looked for as " + scriptFile
                            + "), so choosing this document shows " + quoted(res::unableToOpenFileMessage)
                            + "; correct the file name or add the script to the list's folder");
        return;
    }
    // A script offered by several lists is checked once. A missing one does not get this far and
    // is reported for each entry that names it.
    if (checkedFiles_.insert(scriptFile).second)
        checkScript(std::move(*script), scriptFile, findings_);
}

// Returns the number of files examined. The catalogue counts as one even when it cannot be read,
// and its findings as a whole carry line number 0.
std::size_t CatalogueWalk::run(const std::string& path)
{
    file_ = path;
    if (path.size() > settings::catalogueCapacity) {
        findings_.error(file_, 0, "the path of the catalogue is longer than the " + std::to_string(settings::catalogueCapacity)
                                      + " characters the program keeps");
        return 1;
    }
    std::optional<TextReader> catalogue = TextReader::openFile(cataloguePathForReading(path));
    if (!catalogue) {
        findings_.error(file_, 0, "this file cannot be read");
        return 1;
    }
    checkLineLengths(*catalogue, file_, findings_);
    std::string raw;
    for (TextReader::Position at = catalogue->mark(); catalogue->readLine(raw); at = catalogue->mark()) {
        const std::string_view line = withoutLineFeed(raw);
        if (!isDescriptionLine(line))
            checkNodeLine(line, catalogue->lineNumberAt(at));
    }
    // Waits for the last line because nodes may stand in any order: 4;3; can come before the 4;2;
    // it depends on.
    checkNumbering();
    return 1 + checkedFiles_.size();
}

}  // namespace

std::size_t checkCatalogue(const std::string& path, Findings& findings)
{
    return CatalogueWalk(findings).run(path);
}

}  // namespace tavrel::check
