#pragma once

#include "engine/Interview.h"
#include "engine/TemplateMerge.h"
#include "platform/Charset.h"
#include "platform/TextFile.h"
#include "tools/tavrel-build/AnswersFile.h"

#include <string>

namespace tavrel::build {

enum ExitStatus { exitDone = 0, exitStopped = 1, exitFailed = 2 };

struct InterviewOptions {
    std::string scriptName;  // as the messages name the script
    std::string answersName;
    bool defaults = false;   // answer a missing question as Continue at once would
    std::string today;       // the date text a missing date answer stands for
    std::string descriptionTemplate;  // see InterviewResult::description, in `charset`
    // The set the document is written in. The answers may be in either set
    // (UTF-8 where valid, else Windows-1252) and are converted to it.
    Charset charset = Charset::windows1252;
    // The most characters the merged document may hold; past it the run
    // fails with passedLimit set.
    std::size_t documentLimit = documentSizeLimit;
};

struct InterviewResult {
    ExitStatus status = exitDone;
    std::string document;  // the merged text, plain line feeds
    std::string message;   // "file:line: error: text" when status is not exitDone
    std::size_t line = 0;  // the script line (where the question is) and the text of that message
    std::string reason;
    // The options' description template with its answer references ("@2",
    // "!3", "|4") replaced by the answers, as a template line's are.
    std::string description;
    bool passedLimit = false;  // the merge stopped at the options' documentLimit
};

// The script's own title, for the answers files made from it: its first line
// when the reader passes it over as a comment (the bundled scripts begin so),
// else the file name's stem. Leaves the script at its start.
std::string scriptOwnTitle(TextReader& script, const std::string& path);

// Runs the interview of the open script with the given answers, then merges
// the template part. The interview is started afresh; afterwards it holds the
// record of the answers used, defaults included.
InterviewResult runHeadlessInterview(Interview& interview, TextReader& script, const AnswersFile& answers,
                                     const InterviewOptions& options);

}  // namespace tavrel::build
