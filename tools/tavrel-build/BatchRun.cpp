#include "tools/tavrel-build/BatchRun.h"

#include "tools/tavrel-build/AnswersFile.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tavrel::build {

namespace {

// How far the builders may run ahead of the rows' turn, so that memory stays
// bounded when the commits are slower than the builds.
constexpr std::size_t rowsAheadPerThread = 64;

struct RowResult {
    bool ready = false;
    ExitStatus status = exitDone;
    std::string message;
    BuiltRow row;
};

class Batch {
public:
    Batch(const TextReader& script, const std::vector<CsvRow>& table, const BatchSettings& settings, RowSink& sink,
          Progress& progress)
        : script_(script), header_(table.front().fields), rows_(table.begin() + 1, table.end()), settings_(settings),
          sink_(sink), progress_(progress), results_(rows_.size())
    {
    }

    BatchSummary run();

private:
    void work();
    RowResult build(std::size_t index) const;
    std::string rowError(const CsvRow& row, const std::string& text) const
    {
        return settings_.rowsName + ":" + std::to_string(row.line) + ": error: " + text;
    }

    const TextReader& script_;
    const std::vector<std::string>& header_;
    std::vector<CsvRow> rows_;
    const BatchSettings& settings_;
    RowSink& sink_;
    Progress& progress_;

    std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::condition_variable turnChanged_;
    std::vector<RowResult> results_;
    std::size_t nextToBuild_ = 0;
    std::size_t nextToCommit_ = 0;
    std::size_t window_ = 0;
    bool stopped_ = false;
};

RowResult Batch::build(std::size_t index) const
{
    const CsvRow& row = rows_[index];
    RowResult result;
    result.row.index = index;
    if (row.fields.size() != header_.size()) {
        result.status = exitFailed;
        result.message = rowError(row, "this row has " + std::to_string(row.fields.size()) + " fields and the header " +
                                           std::to_string(header_.size()) + "; the row is skipped");
        return result;
    }
    AnswersFile answers;
    for (std::size_t i = 0; i < header_.size(); ++i)
        answers.add(header_[i], row.fields[i]);
    TextReader script = script_;
    const InterviewOptions options{settings_.scriptName, "the row", settings_.defaults, settings_.today,
                                   settings_.descriptionTemplate};
    InterviewResult interview = runHeadlessInterview(script, answers, options);
    result.status = interview.status;
    if (interview.status != exitDone) {
        result.message = rowError(row, interview.reason + " (" + settings_.scriptName + ":" +
                                           std::to_string(interview.line) + "); the row is skipped");
        return result;
    }
    result.row.bytes = toDiskText(interview.document);
    result.row.description = std::move(interview.description);
    std::string error;
    if (!sink_.stage(result.row, error)) {
        result.status = exitFailed;
        result.message = rowError(row, error);
    }
    return result;
}

void Batch::work()
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            turnChanged_.wait(lock, [&] { return stopped_ || nextToBuild_ < nextToCommit_ + window_; });
            if (stopped_ || nextToBuild_ >= rows_.size())
                return;
            index = nextToBuild_++;
        }
        RowResult result = build(index);
        {
            std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
            results_[index].ready = true;
        }
        readyChanged_.notify_all();
    }
}

BatchSummary Batch::run()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = settings_.jobs == 0 ? cores : settings_.jobs;
    window_ = threads * rowsAheadPerThread;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([this] { work(); });

    BatchSummary summary;
    summary.rows = rows_.size();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        RowResult result;
        {
            std::unique_lock lock(mutex_);
            readyChanged_.wait(lock, [&] { return results_[i].ready; });
            result = std::move(results_[i]);
            results_[i] = RowResult{};
        }
        std::string error;
        if (result.status == exitDone && !sink_.commit(result.row, error)) {
            result.status = exitFailed;
            result.message = rowError(rows_[i], error);
        }
        if (result.status == exitDone)
            ++summary.written;
        else
            progress_.message(result.message);
        summary.status = std::max(summary.status, result.status);
        const bool stop = result.status != exitDone && settings_.strict;
        {
            std::lock_guard lock(mutex_);
            nextToCommit_ = i + 1;
            stopped_ = stop;
        }
        turnChanged_.notify_all();
        progress_.update(i + 1);
        if (stop)
            break;
    }
    for (std::thread& worker : workers)
        worker.join();
    for (RowResult& left : results_)
        if (left.ready && left.status == exitDone)
            sink_.discard(left.row);
    std::string error;
    if (!sink_.finish(error)) {
        progress_.message("tavrel-build: error: " + error);
        summary.status = exitFailed;
    }
    return summary;
}

}  // namespace

BatchSummary runBatch(const TextReader& script, const std::vector<CsvRow>& table, const BatchSettings& settings,
                      RowSink& sink, Progress& progress)
{
    return Batch(script, table, settings, sink, progress).run();
}

std::string rowFileName(std::size_t index, std::size_t rows)
{
    const std::size_t width = std::max<std::size_t>(4, std::to_string(rows).size());
    std::string number = std::to_string(index + 1);
    number.insert(0, width - number.size(), '0');
    return "row-" + number + ".wri";
}

}  // namespace tavrel::build
