/*
 * Runs the batch mode of the command line: one document for each table row that can be built, put
 * either into a folder or into the library. The command checks the arguments, character set,
 * table, script, header and formats in turn, and opens the output only when they have passed. It
 * then hands the rows to runBatch with one of two sinks, which take built rows through commit()
 * and are closed by finish(). Both sinks may hold rows back in groups, so a row is not certain to
 * be in place until finish() has succeeded. The optional document maker is shared by the run's
 * settings and the sink.
 */
#include "tools/tavrel-build/BatchCommand.h"

#include "engine/AnswerFit.h"

#include "formats/DocumentFormats.h"
#include "library/CompanionFiles.h"
#include "library/DocumentIndex.h"
#include "library/MessageReporter.h"
#include "platform/LibraryCharset.h"
#include "platform/TextFile.h"
#include "tools/common/OutputFolder.h"
#include "platform/Profile.h"
#include "platform/ProgramPath.h"
#include "platform/Settings.h"
#include "tools/common/Quoted.h"
#include "tools/tavrel-build/BatchColumns.h"
#include "tools/tavrel-build/BatchRun.h"
#include "tools/tavrel-build/HeadlessInterview.h"
#include "tools/tavrel-build/CsvRows.h"
#include "tools/common/Findings.h"
#include "tools/common/Arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace tavrel::build {

namespace {

using tools::OutputFolder;

constexpr const char* usage =
    "usage: tavrel-build --batch ROWS.csv SCRIPT --out FOLDER [--format wri|docx|odt|pdf[,...]] [--letterhead FILE]\n"
    "           [--charset SET] [--strict] [--defaults] [--jobs N]\n"
    "       tavrel-build --batch ROWS.csv SCRIPT --library [--description TEXT] [--strict] [--defaults] [--jobs N]\n"
    "       [--ignore-column NAME]... [--extra-columns ignore]\n";

struct BatchArguments {
    std::string rows;
    std::string script;
    std::optional<std::string> out;
    bool library = false;
    std::optional<std::string> description;
    std::optional<std::string> charset;
    bool strict = false;
    bool defaults = false;
    // 0 means that --jobs was not given, since the option itself refuses 0.
    unsigned jobs = 0;
    std::vector<std::string> ignoredColumns;
    bool ignoreExtraColumns = false;
    std::optional<std::string> format;
    std::optional<std::string> letterhead;
};

// The options write straight into args through references; the rules between options are checked
// after the whole line is read, so their order on it does not matter.
std::optional<BatchArguments> parse(int argc, char** argv, std::string& error)
{
    BatchArguments args;
    std::vector<std::string> positional;
    const Option options[] = {
        valueOption("--batch", "a value", args.rows),
        valueOption("--out", "a value", args.out),
        valueOption("--description", "a value", args.description),
        eachValue("--ignore-column", "a value", args.ignoredColumns),
        {"--extra-columns", "a value",
         [&](std::string_view what, std::string& why) {
             if (what != "ignore") {
                 why = "--extra-columns takes only the word ignore, not " + std::string(what);
                 return false;
             }
             args.ignoreExtraColumns = true;
             return true;
         }},
        valueOption("--charset", "a value", args.charset),
        valueOption("--format", "a value", args.format),
        valueOption("--letterhead", "a value", args.letterhead),
        flag("--library", args.library),
        {"--jobs", "a value",
         [&](std::string_view jobs, std::string& why) {
             // The number must fill the whole argument: "8x" stops at the x and is refused, and so
             // is "-1", as from_chars reads no minus sign for an unsigned type. 1024 passes, 1025
             // does not.
             const auto [end, ec] = std::from_chars(jobs.data(), jobs.data() + jobs.size(), args.jobs);
             if (ec != std::errc{} || end != jobs.data() + jobs.size() || args.jobs == 0 || args.jobs > 1024) {
                 why = "--jobs needs a number of threads from 1 to 1024, not " + std::string(jobs);
                 return false;
             }
             return true;
         }},
        flag("--strict", args.strict),
        flag("--defaults", args.defaults),
    };
    if (!readOptions(argc, argv, {.options = options, .names = collectNames(positional), .mode = "--batch"}, error))
        return std::nullopt;
    // The table is the value of --batch, so only the script is left as a name.
    if (positional.size() != 1) {
        error = "--batch needs a table and one script: --batch ROWS.csv SCRIPT";
        return std::nullopt;
    }
    args.script = positional.front();
    // Equal truth values mean both or neither was given. With --out alone the test is true ==
    // false, and the line passes.
    if (args.out.has_value() == args.library) {
        error = args.library ? "--out and --library cannot be given together"
                             : "--batch needs --out FOLDER or --library, where the documents go";
        return std::nullopt;
    }
    if (args.library && (args.format || args.letterhead)) {
        error = "--library makes the files the profile's FORMATS names, on its LETTERHEAD; "
                "--format and --letterhead are for --out";
        return std::nullopt;
    }
    if (args.description && !args.library) {
        error = "--description names the documents in the library; it needs --library";
        return std::nullopt;
    }
    return args;
}

// The documents as files row-0001.wri ... in a folder. In the rows' order
// each is written to a temporary; a group of them is flushed with one flush
// of the file system and only then renamed into place, so a file under its
// own name is whole even after a crash, at one flush a group rather than one
// a file. The files are written by the one committing thread: the builders'
// threads would only queue for the folder's lock in the kernel.
class FolderSink : public RowSink {
public:
    // Without a maker the rows are .wri files; with one, the files of its formats.
    FolderSink(const OutputFolder& folder, std::size_t rows, const formats::DocumentMaker* maker)
        : folder_(folder), rows_(rows), maker_(maker)
    {
    }

    bool commit(BuiltRow& row, std::string& error) override
    {
        // The row's files were already made before it came here, so they need no waiting in
        // pending_. The base name drops the extension: "row-0001.wri" gives "row-0001", and a docx
        // file becomes "row-0001.docx".
        if (row.files) {
            const std::string name = this->name(row);
            const std::string base = name.substr(0, name.rfind('.'));
            if (withText() && !writeTemporary(name, row.bytes, error))
                return false;
            for (const formats::MadeFile& file : *row.files) {
                if (!writeTemporary(base + "." + file.extension, file.bytes, error))
                    return false;
            }
            // The size is looked at between rows, so one row's files stay in one group, which can
            // therefore run over: 2046 entries and a row of three files make 2049, and the group
            // is put in place.
            return group_.size() < groupSize || putGroupInPlace(error);
        }
        if (maker_) {
            // Only the name and bytes are kept, moved out of the row, until a full group goes to
            // the maker in one call.
            pending_.emplace_back(rowFileName(row.index, rows_), std::move(row.bytes));
            return pending_.size() < groupSize || putPendingInPlace(error);
        }
        if (!writeTemporary(name(row), row.bytes, error))
            return false;
        return group_.size() < groupSize || putGroupInPlace(error);
    }
    // The files an earlier run left for rows this run did not write (they
    // failed, or the table is shorter now) are removed: the folder holds
    // this run's documents only, never another client's beside them.
    bool finish(std::string& error) override
    {
        // Pending rows come first because making them adds to the group. With nothing pending the
        // first call succeeds at once, and the second still places the files that commit() left in
        // an unfilled group.
        const bool placed = putPendingInPlace(error) && putGroupInPlace(error);
        // This runs even when placing failed; written_ then lists just the names that were really
        // renamed, so an older file of a row that did not get through is removed too.
        folder_.removeOthers(isRowFileName, written_);
        return placed && folder_.sync(error);
    }
    // The builders go on with the next group while this one is flushed.
    std::size_t rowsAhead() const override { return groupSize; }

private:
    static constexpr std::size_t groupSize = 2048;

    bool writeTemporary(const std::string& name, std::string_view bytes, std::string& error)
    {
        const std::optional<std::string> temporary =
            folder_.writeTemporary(name, bytes, error, OutputFolder::Flush::Later);
        if (!temporary)
            return false;
        // The temporary's path comes first and the final name second, the order putGroupInPlace()
        // unpacks them in.
        group_.emplace_back(*temporary, name);
        return true;
    }

    // The group's Word, OpenDocument and PDF files are made together, the
    // PDF files in one LibreOffice run.
    bool putPendingInPlace(std::string& error)
    {
        if (pending_.empty())
            return true;
        // These views point into the strings of pending_, which must stay unchanged until
        // makeMany() has returned.
        std::vector<std::string_view> documents;
        std::vector<std::string> names;
        for (const auto& [name, bytes] : pending_) {
            names.push_back(name.substr(0, name.rfind('.')));
            documents.push_back(bytes);
        }
        const std::optional<std::vector<std::vector<formats::MadeFile>>> made =
            maker_->makeMany(documents, names, error);
        if (!made)
            return false;
        // The same index is used for the pending row, its base name and its made files, so the
        // three lists have to keep one order.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (withText() && !writeTemporary(pending_[i].first, pending_[i].second, error))
                return false;
            for (const formats::MadeFile& file : (*made)[i]) {
                if (!writeTemporary(names[i] + "." + file.extension, file.bytes, error))
                    return false;
            }
        }
        pending_.clear();
        return putGroupInPlace(error);
    }

    bool withText() const
    {
        // Without a maker the .wri file is the only output, so it is written; with one, only if
        // wri is among the formats asked for.
        return !maker_ || std::find(maker_->formats().begin(), maker_->formats().end(), formats::Format::wri) !=
                              maker_->formats().end();
    }

    bool putGroupInPlace(std::string& error)
    {
        // The flush must come before the renames: a rename that reached the disk ahead of the
        // file's bytes could leave a damaged file under its own name after a crash.
        bool done = folder_.flushFileSystem(error);
        for (const auto& [temporary, name] : group_) {
            // Once done is false it stays false. If the third of five commits fails, the first two
            // files remain in place, the last two temporaries are discarded, and error keeps the
            // reason of the third.
            if (done)
                done = folder_.commit(temporary, name, error);
            else
                folder_.discard(temporary);
            if (done)
                written_.insert(name);
        }
        group_.clear();
        return done;
    }
    std::string name(const BuiltRow& row) const { return rowFileName(row.index, rows_); }

    // Held by reference, so the folder, and with it the lock, must outlive the sink.
    const OutputFolder& folder_;
    std::size_t rows_;
    const formats::DocumentMaker* maker_;
    std::vector<std::pair<std::string, std::string>> group_;
    std::set<std::string> written_;
    std::vector<std::pair<std::string, std::string>> pending_;  // file name, document bytes
};

// The documents saved into the profile's DOC folder and DOCIDX index, one
// after another in the rows' order, through the same locked save as the
// program's Save dialog.
class LibrarySink : public RowSink, private MessageReporter {
public:
    // The maker of the profile's FORMATS, when it names more than wri.
    explicit LibrarySink(const formats::DocumentMaker* maker) : maker_(maker) {}

    bool commit(BuiltRow& row, std::string& error) override
    {
        // Without a maker a row is saved at once with no companion files.
        if (!maker_)
            return save(row, {}, error);
        if (row.files) {
            std::vector<CompanionFile> companions;
            for (formats::MadeFile& file : *row.files)
                companions.push_back({std::move(file.extension), std::move(file.bytes)});
            return save(row, companions, error);
        }
        // Rows wait in a group, so their PDF files come of one LibreOffice run.
        pending_.push_back(std::move(row));
        return pending_.size() < groupSize || savePending(error);
    }
    bool finish(std::string& error) override { return savePending(error); }

private:
    static constexpr std::size_t groupSize = 200;

    bool save(const BuiltRow& row, const std::vector<CompanionFile>& companions, std::string& error)
    {
        // Cleared first, so that a failure of this row is not explained with a message left from
        // an earlier one.
        message_.clear();
        const SavedDocument saved = index_.saveDocument(row.description, row.bytes, row.answers, companions);
        if (saved.saved())
            return true;
        error = "the document cannot be saved: " + (message_.empty() ? std::string(saved.failure) : message_);
        return false;
    }

    bool savePending(std::string& error)
    {
        if (pending_.empty())
            return true;
        std::vector<std::string_view> documents;
        for (const BuiltRow& row : pending_)
            documents.push_back(row.bytes);
        const std::optional<std::vector<std::vector<CompanionFile>>> companions =
            makeCompanionFiles(*maker_, documents, error);
        // When the companions could not be made the loop does not start, and none of the group's
        // rows is saved. If a save fails midway, the rows before it stay in the library and the
        // rest of the group is dropped.
        for (std::size_t i = 0; companions && i < pending_.size(); ++i) {
            if (!save(pending_[i], (*companions)[i], error)) {
                pending_.clear();
                return false;
            }
        }
        pending_.clear();
        return companions.has_value();
    }

    // A message for the user is kept for save() to put into its error rather than shown here; a
    // later one replaces it.
    void show(std::string_view text) override { message_ = text; }

    DocumentIndex index_{*this};
    std::string message_;
    const formats::DocumentMaker* maker_;
    std::vector<BuiltRow> pending_;
};

// The maker for --format and --letterhead (or the profile's FORMATS and
// LETTERHEAD with --library); nothing in `maker` when only .wri files are made.
bool prepareMaker(const BatchArguments& args, Charset charset, std::optional<formats::DocumentMaker>& maker,
                  std::string& error)
{
    formats::FormatSettings settings;
    if (args.library) {
        std::optional<formats::FormatSettings> profile = formats::profileFormatSettings({}, error);
        if (!profile)
            return false;
        settings = std::move(*profile);
        // Success with maker left empty tells the caller that plain .wri output is enough, so the
        // result alone does not say whether there is a maker.
        if (settings.formats.empty() ||
            (settings.formats.size() == 1 && settings.formats.front() == formats::Format::wri))
            return true;
        std::erase(settings.formats, formats::Format::wri);  // the library always keeps the .wri file
    } else {
        const std::optional<std::vector<formats::Format>> named =
            formats::parseFormats(args.format.value_or("wri"), error);
        if (!named)
            return false;
        settings.formats = named->empty() ? std::vector{formats::Format::wri} : *named;
        settings.letterheadPath = args.letterhead.value_or("");
        // A letterhead given with wri alone does not take this short way out: it still goes to
        // prepare().
        if (settings.formats == std::vector{formats::Format::wri} && !args.letterhead)
            return true;
    }
    settings.charset = charset;
    maker = formats::DocumentMaker::prepare(settings, error);
    return maker.has_value();
}

}  // namespace

bool asksForBatch(int argc, char** argv) { return hasArgument(argc, argv, "--batch"); }

std::optional<Charset> documentCharset(const std::optional<std::string>& named, bool library, std::string& error)
{
    std::optional<Charset> chosen = named ? charsetNamed(*named) : Charset::windows1252;
    // This can be empty only when a name was given and not recognised, so reading *named below is
    // in order.
    if (!chosen) {
        error = "--charset takes windows-1252 or utf-8, not " + *named;
        return std::nullopt;
    }
    if (!library)
        return chosen;
    const std::optional<Charset> libraryOwn = libraryCharset();
    if (!libraryOwn) {
        error = "CHARSET in the profile names neither windows-1252 nor utf-8";
        return std::nullopt;
    }
    // Only a set named on the command line can clash. Without --charset the library's own set is
    // used, even where it is not the windows-1252 default.
    if (named && *chosen != *libraryOwn) {
        error = "--charset " + std::string(charsetName(*chosen)) + " differs from the library's CHARSET " +
                std::string(charsetName(*libraryOwn)) + "; its files are written in one set";
        return std::nullopt;
    }
    return libraryOwn;
}

// Gives the exit status. The steps run from cheap checks to writing, so a refused argument, table,
// script or header ends the run before the output folder is made or a document saved.
int runBatchCommand(int argc, char** argv, const std::string& today)
{
    std::string error;
    const std::optional<BatchArguments> args = parse(argc, argv, error);
    if (!args)
        return commandLineError("tavrel-build", error, usage, exitFailed);
    const std::optional<Charset> charset = documentCharset(args->charset, args->library, error);
    if (!charset)
        return failWith("tavrel-build", error, exitFailed);
    std::string descriptionTemplate;
    if (args->description) {
        // The description goes into the documents' set here, once, so a character that cannot be
        // written stops the run before any row is built.
        const ConvertedText converted = convertToSet(*args->description, *charset);
        if (!converted.text)
            return failWith("tavrel-build", "the description holds \"" + utf8Character(converted.unwritable) +
                        "\", which cannot be written in this library (" + std::string(charsetTitle(*charset)) + ")", exitFailed);
        descriptionTemplate = *converted.text;
    }
    std::optional<CsvReader> table = CsvReader::openFile(args->rows, error);
    if (!table)
        return failWith("tavrel-build", error, exitFailed);
    // A first reading checks the whole table and counts its rows before
    // anything is written; neither reading keeps more than one row.
    std::size_t rows = 0;
    for (CsvRow row; table->next(row);)
        ++rows;
    // next() gives false both at the end of the table and at a fault in it; failure() tells the
    // two apart.
    if (const std::optional<CsvError>& csvError = table->failure()) {
        std::fprintf(stderr, "%s\n", locatedMessage(args->rows, csvError->line, Severity::Error, csvError->text).c_str());
        return exitFailed;
    }
    if (rows == 0)
        return failWith("tavrel-build", args->rows + " has no header row of answer names", exitFailed);
    // The header was counted with the rest: a table of four lines of one row each has three rows
    // to build.
    --rows;
    table->rewind();
    CsvRow headerRow;
    // The first reading found at least one row, so failing to read one now means the file is no
    // longer the same.
    if (!table->next(headerRow))
        return failWith("tavrel-build", "the table " + args->rows + " changed while it was read", exitFailed);
    std::optional<TextReader> script = TextReader::openFile(args->script);
    if (!script)
        return failWith("tavrel-build", "cannot read the script " + args->script, exitFailed);
    // Converted before the questions are read, so their names are in the documents' set when they
    // are compared with the header.
    script->convertTo(*charset);
    const QuestionPart questions = readQuestionPart(*script);
    // The script as the program would name it from the profile's catalogue, so
    // that New from answers finds it from any folder; the title its first line.
    const std::string catalogue = args->library ? readSetting(settings::catalogueKey, settings::catalogueCapacity) : "";
    // The values are matched to the fields by position, so a new field in BatchSettings must be
    // given its place here too.
    BatchSettings settings{args->rows,
                           args->script,
                           programPathOf(args->script, catalogue),
                           scriptOwnTitle(*script, args->script),
                           questions.fingerprint,
                           args->jobs,
                           args->strict,
                           args->defaults,
                           today,
                           args->library,
                           std::nullopt,
                           descriptionTemplate,
                           *charset};
    std::vector<std::string>& header = headerRow.fields;
    trimHeader(header);
    // --description may name a column or be the text itself. The first header that equals it makes
    // it a column; with no match the column stays unset, and rules get no description column
    // either.
    for (std::size_t i = 0; args->description && i < header.size() && !settings.descriptionColumn; ++i)
        if (header[i] == *args->description)
            settings.descriptionColumn = i;
    const ColumnRules rules{questions.names, args->ignoredColumns, args->ignoreExtraColumns,
                            settings.descriptionColumn ? args->description : std::nullopt};
    const std::vector<std::size_t> unused = unusedColumns(header, rules);
    // Reports the whole list before giving up, so one run shows all the columns to mend. Positions
    // count from 0 and the message from 1: position 2 is printed as column 3.
    for (const std::size_t column : unused)
        std::fprintf(stderr, "%s\n",
                     locatedMessage(args->rows, headerRow.line, Severity::Error,
                                    "the column " + std::to_string(column + 1) + ", " + quoted(header[column]) +
                                        ", names no question of " + args->script +
                                        "; give --ignore-column " + quoted(header[column]) +
                                        " if it is meant to be left out")
                         .c_str());
    if (!unused.empty())
        return exitFailed;

    std::optional<formats::DocumentMaker> maker;
    if (!prepareMaker(*args, *charset, maker, error))
        return failWith("tavrel-build", error, exitFailed);
    // This points into maker, which therefore has to live until the run is over.
    const formats::DocumentMaker* made = maker ? &*maker : nullptr;
    settings.rowFiles = made;

    Progress progress(stderr, rows, Progress::isTerminal(stderr));
    BatchSummary summary;
    if (args->library) {
        LibrarySink sink(made);
        summary = runBatch(*script, header, *table, rows, settings, sink, progress);
    } else {
        // Opened last, after the checks that may still refuse the run, and declared before the
        // sink, so that the lock is let go only after the sink is gone.
        const std::optional<OutputFolder> folder = OutputFolder::open(*args->out, error);
        if (!folder)
            return failWith("tavrel-build", error, exitFailed);
        FolderSink sink(*folder, rows, made);
        summary = runBatch(*script, header, *table, rows, settings, sink, progress);
    }
    progress.finish(summary.rows, summary.written);
    return summary.status;
}

}  // namespace tavrel::build
