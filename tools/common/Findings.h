#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

enum class Severity { Warning, Error };

// "file:line: error: text", the form editors jump to; line 0 stands for the
// file as a whole and leaves the line out.
std::string locatedMessage(std::string_view file, std::size_t line, Severity severity, std::string_view text);

// "program: error: text", for what concerns no line of any file.
std::string programError(std::string_view program, std::string_view text);
// "program: warning: text": the program goes on.
std::string programWarning(std::string_view program, std::string_view text);

// Prints programError(program, text) on standard error and gives `status`
// back for the tool to exit with.
int failWith(std::string_view program, std::string_view text, int status);

// One finding; line 0 stands for the file as a whole.
struct Finding {
    std::string file;
    std::size_t line = 0;
    Severity severity = Severity::Warning;
    std::string text;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// Every finding of one run, in the order they were made.
class Findings {
public:
    void error(const std::string& file, std::size_t line, std::string text)
    {
        all_.push_back({file, line, Severity::Error, std::move(text)});
    }
    void warning(const std::string& file, std::size_t line, std::string text)
    {
        all_.push_back({file, line, Severity::Warning, std::move(text)});
    }

    const std::vector<Finding>& all() const { return all_; }
    std::size_t count(Severity severity) const;

private:
    std::vector<Finding> all_;
};

// A finding as a located message; warnings become errors with
// `warningsAreErrors`.
std::string formatFinding(const Finding& finding, bool warningsAreErrors);

// "tavrel-check: N errors, M warnings in K files".
std::string summaryLine(const Findings& findings, std::size_t filesChecked, bool warningsAreErrors);

}  // namespace tavrel
