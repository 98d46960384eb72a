#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrel::check {

enum class Severity { Warning, Error };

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

// "file:line: error: text", the form editors jump to; warnings become errors
// with `warningsAreErrors`.
std::string formatFinding(const Finding& finding, bool warningsAreErrors);

// "N errors, M warnings in K files".
std::string summaryLine(const Findings& findings, std::size_t filesChecked, bool warningsAreErrors);

}  // namespace tavrel::check
