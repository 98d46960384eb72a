#include "tools/tavrel-build/BatchRun.h"

#include "engine/Interview.h"

#include "tools/tavrel-build/AnswersFile.h"
#include "tools/common/Findings.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace tavrel::build {

namespace {

// How far the builders may run ahead of the rows' turn, so that memory stays
// bounded when the commits are slower than the builds.
constexpr std::size_t rowsAheadPerThread = 64;
// The committer sleeps until this many rows are built, not one at a time.
constexpr std::size_t rowsAwaitedAtOnce = 32;
// A row's document is merged first within this size, which every ordinary
// document keeps to. One that passes it is a large row: it is merged again
// within the full limit once there is room for it among the bytes in flight,
// so that many threads never merge many large documents at once.
constexpr std::size_t smallDocument = std::size_t{1} << 20;
// The room a large row takes while it is merged: its text at the limit and
// the copy it goes to disk as.
constexpr std::size_t largeRowRoom = 2 * documentSizeLimit;
// The bytes in flight that all threads share: large rows being merged, at
// largeRowRoom each, and the built rows waiting for their turn, at their
// size. Past it, builders take no new row and large rows wait, except the
// row whose turn it is, which always goes on, so that the run never stalls.
constexpr std::size_t bytesInFlightBudget = 2 * largeRowRoom;

// An index line is one line of at most descriptionCapacity characters: a
// longer one or one with a line break would break the index for everyone.
std::string descriptionFault(std::string_view description, Charset charset)
{
    if (description.find_first_of("\r\n") != std::string_view::npos)
        return "the description holds a line break, which would split its line in the document index";
    if (const std::size_t length = characterCount(description, charset); length > descriptionCapacity)
        return "the description has " + std::to_string(length) + " characters; the index keeps at most " +
               std::to_string(descriptionCapacity);
    return {};
}

// A description from the table or the table's name, in the library's set.
std::optional<std::string> describedInSet(std::string_view text, Charset charset, std::string& fault)
{
    const ConvertedText converted = convertToSet(text, charset);
    if (!converted.text)
        fault = "the description holds \"" + utf8Character(converted.unwritable) +
                "\", which cannot be written in this library (" + std::string(charsetTitle(charset)) + ")";
    return converted.text;
}

struct RowResult {
    bool ready = false;
    bool tableEnds = false;  // no row here: the table ended early or could not be read on
    std::size_t line = 0;
    ExitStatus status = exitDone;
    std::string message;
    BuiltRow row;
    std::size_t room = 0;  // of the bytes in flight: largeRowRoom while a large row is merged, then its size
};

// The bytes a built row holds until it is committed.
std::size_t heldBytes(const RowResult& result)
{
    std::size_t bytes = result.row.bytes.size() + result.row.answers.size() + result.row.description.size();
    if (result.row.files)
        for (const formats::MadeFile& file : *result.row.files)
            bytes += file.bytes.size();
    return bytes;
}

class Batch {
public:
    Batch(const TextReader& script, const std::vector<std::string>& header, CsvReader& rows, std::size_t rowCount,
          const BatchSettings& settings, RowSink& sink, Progress& progress)
        : script_(script), header_(header), rows_(rows), rowCount_(rowCount), settings_(settings), sink_(sink),
          progress_(progress)
    {
    }

    BatchSummary run();

private:
    void work();
    RowResult build(std::size_t index, const CsvRow& row);
    InterviewResult interviewRow(Interview& interview, const AnswersFile& answers, std::size_t limit) const;
    std::optional<CsvRow> takeRow(std::size_t index);
    bool waitForRoom(std::size_t index);
    void post(std::size_t index, RowResult result);
    // The committer's two halves: waiting until row i is built, and, once it
    // is committed, moving the window of rows in flight past it.
    RowResult awaitRow(std::size_t i);
    void moveWindowPast(std::size_t i, std::size_t heldBytes, bool stop);
    bool roomIsShort() const { return bytesInFlight_ >= bytesInFlightBudget || !largeRowsWaiting_.empty(); }
    RowResult& resultOf(std::size_t index) { return results_[index % results_.size()]; }
    // What becomes of a row that fails: skipped, or with --strict the end.
    const char* skipped() const { return settings_.strict ? "; the run stops at this row" : "; the row is skipped"; }
    std::string rowError(std::size_t line, const std::string& text) const
    {
        return locatedMessage(settings_.rowsName, line, Severity::Error, text);
    }

    const TextReader& script_;
    const std::vector<std::string>& header_;
    CsvReader& rows_;  // the table's rows after the header, read as they are built
    std::size_t rowCount_;  // as counted before; fewer when the table ends early
    const BatchSettings& settings_;
    RowSink& sink_;
    Progress& progress_;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::condition_variable turnChanged_;
    std::vector<RowResult> results_;  // a ring over the rows within the window
    std::size_t nextToBuild_ = 0;
    std::size_t nextToCommit_ = 0;
    std::size_t window_ = 0;
    bool stopped_ = false;
    // The rows the committer waits for, when it waits; all of them within
    // the window, so the builders take every one.
    static constexpr std::size_t noRow = static_cast<std::size_t>(-1);
    std::size_t awaitedFrom_ = noRow;
    std::size_t awaitedTo_ = 0;
    std::size_t readyAwaited_ = 0;
    unsigned buildersWaiting_ = 0;
    std::size_t bytesInFlight_ = 0;
    std::set<std::size_t> largeRowsWaiting_;  // given room lowest first, so in the rows' order
    std::condition_variable roomChanged_;
};

InterviewResult Batch::interviewRow(Interview& interview, const AnswersFile& answers, std::size_t limit) const
{
    TextReader script = script_;
    const InterviewOptions options{settings_.scriptName, "the row", settings_.defaults, settings_.today,
                                   settings_.descriptionTemplate, settings_.charset, limit};
    return runHeadlessInterview(interview, script, answers, options);
}

RowResult Batch::build(std::size_t index, const CsvRow& row)
{
    RowResult result;
    result.row.index = index;
    result.line = row.line;
    if (row.fields.size() != header_.size()) {
        result.status = exitFailed;
        result.message = rowError(row.line, "this row has " + std::to_string(row.fields.size()) + " fields and the header " +
                                           std::to_string(header_.size()) + skipped());
        return result;
    }
    AnswersFile answers;
    for (std::size_t i = 0; i < header_.size(); ++i)
        answers.add(header_[i], row.fields[i]);
    Interview interview;
    InterviewResult built = interviewRow(interview, answers, smallDocument);
    if (built.passedLimit) {
        if (!waitForRoom(index)) {
            result.status = exitFailed;
            return result;
        }
        result.room = largeRowRoom;
        built = interviewRow(interview, answers, documentSizeLimit);
    }
    result.status = built.status;
    if (built.status != exitDone) {
        result.message = rowError(row.line, built.reason + " (" + settings_.scriptName + ":" +
                                           std::to_string(built.line) + ")" + skipped());
        return result;
    }
    result.row.bytes = toDiskText(built.document);
    if (settings_.rowFiles && !settings_.rowFiles->makesPdf()) {
        std::string why;
        std::optional<std::vector<std::vector<formats::MadeFile>>> made =
            settings_.rowFiles->makeMany({result.row.bytes}, {"row"}, why);
        if (!made) {
            result.status = exitFailed;
            result.message = rowError(row.line, why + "; the row is skipped");
            return result;
        }
        result.row.files = std::move(made->front());
    }
    // The interview keeps the answers it used, defaults included.
    result.row.answers = toDiskText(
        interview.givenAnswers.answersText(settings_.scriptProgramPath, settings_.scriptTitle, settings_.fingerprint));
    if (settings_.describe) {
        std::string refused;
        const std::optional<std::string> described =
            settings_.descriptionColumn ? describedInSet(row.fields[*settings_.descriptionColumn], settings_.charset, refused)
            : settings_.descriptionTemplate.empty()
                ? describedInSet(settings_.rowsName + " row " + std::to_string(index + 1), settings_.charset, refused)
                : std::optional<std::string>(std::move(built.description));
        if (described) {
            result.row.description = *described;
            refused = descriptionFault(result.row.description, settings_.charset);
        }
        if (!refused.empty()) {
            result.status = exitFailed;
            result.message = rowError(row.line, refused + skipped());
        }
    }
    return result;
}

// The row at `index`, read from the table under the lock; nothing when the
// table ends before it, which then ends the run there.
std::optional<CsvRow> Batch::takeRow(std::size_t index)
{
    CsvRow row;
    if (rows_.next(row))
        return row;
    RowResult ended;
    ended.tableEnds = true;
    ended.status = exitFailed;
    ended.message = rows_.failure()
                        ? locatedMessage(settings_.rowsName, rows_.failure()->line, Severity::Error, rows_.failure()->text)
                        : programError("tavrel-build", "the table " + settings_.rowsName + " changed while it was read");
    ended.ready = true;
    rowCount_ = index + 1;
    resultOf(index) = std::move(ended);
    if (awaitedFrom_ != noRow) {
        awaitedTo_ = std::min(awaitedTo_, index);
        readyAwaited_ = 0;
        for (std::size_t k = awaitedFrom_; k <= awaitedTo_; ++k)
            readyAwaited_ += resultOf(k).ready;
    }
    readyChanged_.notify_one();
    return std::nullopt;
}

// Waits until the bytes in flight leave room for a large row and no earlier
// large row waits, or until it is the row whose turn it is; then takes the
// room. False when the run stops meanwhile: the row is not wanted.
bool Batch::waitForRoom(std::size_t index)
{
    std::unique_lock lock(mutex_);
    largeRowsWaiting_.insert(index);
    // The committer may wait for a group of rows that includes this one,
    // which would now never be built whole.
    if (awaitedFrom_ != noRow && resultOf(awaitedFrom_).ready)
        readyChanged_.notify_one();
    roomChanged_.wait(lock, [&] {
        return stopped_ || index == nextToCommit_ ||
               (index == *largeRowsWaiting_.begin() && bytesInFlight_ + largeRowRoom <= bytesInFlightBudget);
    });
    largeRowsWaiting_.erase(index);
    if (stopped_)
        return false;
    bytesInFlight_ += largeRowRoom;
    if (!largeRowsWaiting_.empty())
        roomChanged_.notify_all();
    return true;
}

void Batch::post(std::size_t index, RowResult result)
{
    bool awaited = false;
    {
        std::lock_guard lock(mutex_);
        bytesInFlight_ -= result.room;
        result.room = heldBytes(result);
        bytesInFlight_ += result.room;
        resultOf(index) = std::move(result);
        resultOf(index).ready = true;
        if (index >= awaitedFrom_ && index <= awaitedTo_)
            awaited = ++readyAwaited_ == awaitedTo_ - awaitedFrom_ + 1 || (roomIsShort() && resultOf(awaitedFrom_).ready);
    }
    // Waking the committer only once the rows it waits for are all built
    // keeps the threads from trading a wake-up for every row; when room is
    // short, the row whose turn it is wakes it alone, as the rows after it
    // may be waiting for the room it holds.
    if (awaited)
        readyChanged_.notify_one();
}

void Batch::work()
{
    for (;;) {
        std::size_t index = 0;
        std::optional<CsvRow> row;
        {
            std::unique_lock lock(mutex_);
            ++buildersWaiting_;
            turnChanged_.wait(lock, [&] {
                return stopped_ || (nextToBuild_ < nextToCommit_ + window_ &&
                                    (bytesInFlight_ < bytesInFlightBudget || nextToBuild_ == nextToCommit_));
            });
            --buildersWaiting_;
            if (stopped_ || nextToBuild_ >= rowCount_)
                return;
            index = nextToBuild_++;
            // Rows are read in their order, one at a time, so the table is
            // never held whole.
            if (!(row = takeRow(index)))
                return;
        }
        post(index, build(index, *row));
    }
}

// Row i, once it is built. The committer sleeps until the rows from i on
// are built a group at a time, or row i alone when room is short.
RowResult Batch::awaitRow(std::size_t i)
{
    std::unique_lock lock(mutex_);
    if (i >= rowCount_)
        return RowResult{};
    if (!resultOf(i).ready) {
        if (buildersWaiting_ > 0)
            turnChanged_.notify_all();
        awaitedFrom_ = i;
        awaitedTo_ = std::min(i + rowsAwaitedAtOnce, rowCount_) - 1;
        readyAwaited_ = 0;
        for (std::size_t k = awaitedFrom_; k <= awaitedTo_; ++k)
            readyAwaited_ += resultOf(k).ready;
        readyChanged_.wait(lock, [&] {
            return readyAwaited_ == awaitedTo_ - awaitedFrom_ + 1 || (resultOf(i).ready && roomIsShort());
        });
        awaitedFrom_ = noRow;
        awaitedTo_ = 0;
    }
    RowResult result = std::move(resultOf(i));
    resultOf(i) = RowResult{};
    return result;
}

// Row i is committed (or the run stops at it): the rows after it may be
// built, with its bytes free for them.
void Batch::moveWindowPast(std::size_t i, std::size_t heldBytes, bool stop)
{
    bool buildersWait = false;
    bool largeRowsWait = false;
    {
        std::lock_guard lock(mutex_);
        nextToCommit_ = i + 1;
        stopped_ = stop;
        bytesInFlight_ -= heldBytes;
        // Builders waiting for room are woken a group of rows at a time,
        // and always before the committer itself waits (above); at every
        // row when the bytes in flight hold them back.
        buildersWait = buildersWaiting_ > 0 && (stop || nextToCommit_ % rowsAwaitedAtOnce == 0 || roomIsShort());
        largeRowsWait = !largeRowsWaiting_.empty();
    }
    if (buildersWait)
        turnChanged_.notify_all();
    if (largeRowsWait)
        roomChanged_.notify_all();
}

BatchSummary Batch::run()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = settings_.jobs == 0 ? cores : settings_.jobs;
    window_ = std::max<std::size_t>(threads * rowsAheadPerThread, sink_.rowsAhead());
    results_.resize(window_);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([this] { work(); });

    BatchSummary summary;
    std::size_t stoppedLine = 0;
    summary.rows = rowCount_;
    for (std::size_t i = 0;; ++i) {
        RowResult result = awaitRow(i);
        if (!result.ready)
            break;
        if (result.tableEnds) {
            progress_.message(result.message);
            summary.rows = i;
            summary.status = exitFailed;
            moveWindowPast(i, result.room, true);
            break;
        }
        std::string error;
        bool sinkFailed = false;
        if (result.status == exitDone && !sink_.commit(result.row, error)) {
            // Where the documents go has failed: every later row would too.
            sinkFailed = true;
            result.status = exitFailed;
            result.message = rowError(result.line, error + "; the run stops");
        }
        if (result.status == exitDone)
            ++summary.written;
        else
            progress_.message(result.message);
        summary.status = std::max(summary.status, result.status);
        const bool stop = sinkFailed || (result.status != exitDone && settings_.strict);
        moveWindowPast(i, result.room, stop);
        progress_.update(i + 1);
        if (stop) {
            summary.stoppedAt = i + 1;
            stoppedLine = result.line;
            break;
        }
    }
    // Builders still waiting for room or for their turn have no row left.
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    turnChanged_.notify_all();
    roomChanged_.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    std::string error;
    if (!sink_.finish(error)) {
        progress_.message(programError("tavrel-build", error));
        summary.status = exitFailed;
    }
    if (summary.stoppedAt != 0)
        progress_.message("tavrel-build: the run stopped at row " + std::to_string(summary.stoppedAt) + " of " +
                          std::to_string(rowCount_) + " (" + settings_.rowsName + ":" +
                          std::to_string(stoppedLine) + "); " +
                          std::to_string(summary.written) +
                          (summary.written == 1 ? " document was" : " documents were") +
                          " written, those of the rows before it");
    return summary;
}

}  // namespace

BatchSummary runBatch(const TextReader& script, const std::vector<std::string>& header, CsvReader& rows,
                      std::size_t rowCount, const BatchSettings& settings, RowSink& sink, Progress& progress)
{
    return Batch(script, header, rows, rowCount, settings, sink, progress).run();
}

std::string rowFileName(std::size_t index, std::size_t rows)
{
    const std::size_t width = std::max<std::size_t>(4, std::to_string(rows).size());
    std::string number = std::to_string(index + 1);
    number.insert(0, width - number.size(), '0');
    return "row-" + number + ".wri";
}

bool isRowFileName(const std::string& name)
{
    const std::size_t dot = name.find_first_not_of("0123456789", 4);
    if (!name.starts_with("row-") || dot == 4 || dot == std::string::npos || name[dot] != '.')
        return false;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    return extension == "wri" || extension == "docx" || extension == "odt" || extension == "pdf";
}

}  // namespace tavrel::build
