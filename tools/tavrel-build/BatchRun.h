#pragma once

#include "formats/DocumentFormats.h"
#include "platform/TextFile.h"
#include "tools/tavrel-build/CsvRows.h"
#include "tools/tavrel-build/HeadlessInterview.h"
#include "tools/tavrel-build/Progress.h"
#include "library/DocumentIndex.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::build {

// One data row's document on its way to where it is kept.
struct BuiltRow {
    std::size_t index = 0;  // from 0, the header not counted
    std::string bytes;      // the document as it goes on disk
    std::string description;
    std::string answers;    // the answers file as it goes on disk
    // The row's Word and OpenDocument files, made by its builder when the
    // run makes them and no PDF (those are made a group at a time).
    std::optional<std::vector<formats::MadeFile>> files;
};

// Where the documents go. commit() runs on one thread in the rows' order, so
// that files and index lines come out in that order; finish() once at the end.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual bool commit(BuiltRow& row, std::string& error) = 0;
    virtual bool finish(std::string&) { return true; }
    // How many rows the builders may run ahead of the commits at least: a
    // sink that commits in groups wants the next group built meanwhile.
    virtual std::size_t rowsAhead() const { return 0; }
};

struct BatchSettings {
    std::string rowsName;  // as messages name the CSV file
    std::string scriptName;
    // The script and title each answers file names: the script as the
    // catalogue would name it, the script's own title.
    std::string scriptProgramPath;
    std::string scriptTitle;
    std::string fingerprint;  // of the script's question part, kept in each answers file
    unsigned jobs = 0;     // threads that build rows; 0 for one a core
    bool strict = false;   // stop at the first row that fails
    bool defaults = false;
    std::string today;
    // Each document's description, for the index: a column of the table, or
    // else a template whose answer references are replaced as in a template
    // line; with neither, "ROWS.csv row N".
    bool describe = false;
    std::optional<std::size_t> descriptionColumn;
    std::string descriptionTemplate;  // in `charset`
    Charset charset = Charset::windows1252;  // the set the documents, answers and index lines are written in
    // Makes each row's other files on the builders' threads; nothing for none.
    const formats::DocumentMaker* rowFiles = nullptr;
};

struct BatchSummary {
    std::size_t rows = 0;
    std::size_t written = 0;
    std::size_t stoppedAt = 0;  // the row (from 1) the run stopped at; 0 when it went through
    ExitStatus status = exitDone;  // the worst of the rows'
};

// Builds one document for every row after the header row (the answer names)
// with the engine's interview and merge, on several threads (each row is an
// Interview of its own). A row with a missing
// or invalid answer is reported as ROWS:LINE and skipped, or stops the run.
// The rows are read from `rows`, placed after the header, as they are built,
// so memory does not grow with the table; `rowCount` is how many a first
// reading found, and a table that ends earlier or turns unreadable stops the
// run there.
BatchSummary runBatch(const TextReader& script, const std::vector<std::string>& header, CsvReader& rows,
                      std::size_t rowCount, const BatchSettings& settings, RowSink& sink, Progress& progress);

// row-0001.wri and so on; wider numbers past 9999 rows.
std::string rowFileName(std::size_t index, std::size_t rows);
// Whether a file name is one a run into a folder writes: row-0001.wri, and
// the .docx, .odt and .pdf files of the same row.
bool isRowFileName(const std::string& name);

}  // namespace tavrel::build
