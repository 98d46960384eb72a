// tavrel-build: runs a build script's interview with answers from a file
// instead of dialogs and writes the document exactly as the program would.

#include "engine/AnswerFit.h"
#include "engine/AnswerStore.h"
#include "engine/DateText.h"
#include "engine/Interview.h"
#include "formats/DocumentFormats.h"
#include "library/DocumentIndex.h"
#include "platform/FileWrite.h"
#include "platform/ProgramVersion.h"
#include "platform/TextFile.h"
#include "platform/Today.h"
#include "tools/common/Arguments.h"
#include "tools/tavrel-build/AnswersFile.h"
#include "tools/tavrel-build/BatchCommand.h"
#include "tools/tavrel-build/HeadlessInterview.h"
#include "tools/common/Findings.h"
#include "tools/common/Quoted.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace tavrel;
using namespace tavrel::build;

constexpr const char* usage = "usage: tavrel-build SCRIPT ANSWERS [-o OUTPUT] [--answers-out FILE] [--format wri|docx|odt|pdf]\n"
                               "           [--letterhead FILE] [--charset SET] [--defaults] [--help]\n"
                               "       tavrel-build --batch ROWS.csv SCRIPT --out FOLDER [--charset SET] [--strict] [--jobs N]\n";

// The help cites these limits by their numbers.
static_assert(answerFieldCapacity == 131, "the help text says: at most 131 characters");
// This limit and the next are equal but independent, and the help cites each in its own place;
// changing one stops the build here until the text is changed with it.
static_assert(keyedValueCapacity == 127, "the help text says: at most 127 characters");
static_assert(descriptionCapacity == 127, "the help text says: at most 127 characters");
// Adjacent literals join into one text. It is written by fputs, which adds no line end and reads
// no format signs, so each line carries its own line feed and a percent sign would need no
// doubling.
constexpr const char* helpText =
    "tavrel-build SCRIPT ANSWERS [-o OUTPUT] [--answers-out FILE] [--format F]\n"
    "             [--letterhead FILE] [--charset SET] [--defaults]\n"
    "\n"
    "Runs the interview of the build script SCRIPT with the answers in ANSWERS\n"
    "instead of dialogs, merges its template part and writes the document to\n"
    "OUTPUT, or to standard output. The document is byte for byte what the\n"
    "program writes: CR LF line ends, no line end after the last piece.\n"
    "Nothing else is read or written: no document index, no settings.\n"
    "\n"
    "ANSWERS holds one answer a line, NAME=VALUE, split at the first \"=\".\n"
    "Empty lines and lines that begin with \";\" are ignored; the first line\n"
    "for a name counts; answers for\n"
    "questions the interview never asks are ignored. An answer line holding\n"
    "a carriage return or a Ctrl-Z (other than a Ctrl-Z that ends the file)\n"
    "is refused at its line, as no dialog can type one. NAME is the question's\n"
    "first word with every \"/\" turned into \",\", e.g. @1, !3, #Pets,\n"
    "#Month,#Year, ^Heat,^Water,^Power, |4. VALUE by kind of question:\n"
    "  text            the text (at most 131 characters)\n"
    "  amount (!)      the figure as typed: digits and at most one \".\",\n"
    "                  at most two decimals, up to 999999999999.99\n"
    "  date (|)        the date text to store, e.g. March 1, 1995\n"
    "  yes/no, yes box Yes or No\n"
    "  choice          the option's number, 1 to N\n"
    "  check boxes     the set boxes' numbers separated by commas, e.g. 1,3;\n"
    "                  nothing for none\n"
    "  NAME[k]=TEXT    the text typed for option or box k when its label\n"
    "                  begins with \"KEY IN VALUE\" (at most 127 characters)\n"
    "\n"
    "--charset SET\n"
    "            the set the document and the answers are written in:\n"
    "            windows-1252 (the default) or utf-8. ANSWERS (and a --batch\n"
    "            table) may be UTF-8, or Windows-1252 where a line is not\n"
    "            valid UTF-8 (an answers file with a \"; Charset:\" line is\n"
    "            read in the set it names); an answer holding a character\n"
    "            the set cannot write, or longer than its question holds,\n"
    "            is invalid.\n"
    "            With --library the library's CHARSET is the default.\n"
    "--defaults  answer a question missing from ANSWERS as pressing Continue\n"
    "            at once would: empty text, Yes, option 1, box 1 only,\n"
    "            today's date, an empty \"KEY IN VALUE\" text. An amount has\n"
    "            no default: an empty amount is invalid.\n"
    "-o OUTPUT   write the document to OUTPUT; nothing is written there\n"
    "            when the interview does not end with a document.\n"
    "--answers-out FILE\n"
    "            write the answers the interview used, its defaults\n"
    "            included, to FILE in the same form, with comment lines\n"
    "            naming the script, its title, its question part's\n"
    "            fingerprint and each answer's question and chosen labels,\n"
    "            as Tavrel keeps them beside each document it saves (N.ans\n"
    "            beside N.wri). Such a file rebuilds the document:\n"
    "            tavrel-build SCRIPT N.ans. When the script was edited\n"
    "            since, each answer whose question changed is named on\n"
    "            standard error (ANSWERS:LINE); an option is found again by\n"
    "            its label, and an answer that cannot be placed (a changed\n"
    "            prompt, a label gone, a question removed or added) is an\n"
    "            error, a warning with --defaults.\n"
    "--format wri|docx|odt|pdf\n"
    "            write the document as plain text (the default), a Word or\n"
    "            OpenDocument file, or a PDF/A-2b file made by LibreOffice\n"
    "            (soffice, from the package libreoffice-writer-nogui).\n"
    "--letterhead FILE\n"
    "            a .docx or .odt file of the office: the document's\n"
    "            paragraphs take the place of its paragraph {{document}},\n"
    "            in that paragraph's style, or go at the end of its body.\n"
    "            Without it a plain A4 document is made.\n"
    "\n"
    "tavrel-build --batch ROWS.csv SCRIPT --out FOLDER [--charset SET] [--strict]\n"
    "             [--defaults] [--jobs N]\n"
    "tavrel-build --batch ROWS.csv SCRIPT --library [--description TEXT] ...\n"
    "builds one document for every row of the CSV table ROWS.csv (RFC 4180:\n"
    "quoted fields may hold commas, \"\" and line breaks). Its header row\n"
    "holds the answer names as above (quote a name with commas); every other\n"
    "row is one document's answers, an empty field an empty answer. A header\n"
    "name (blanks around it taken off) that names no question of the script\n"
    "is an error, unless --ignore-column NAME (once for each) or\n"
    "--extra-columns ignore leaves it out. The documents go to FOLDER as\n"
    "row-0001.wri ... in the rows' order. A row with a missing or invalid\n"
    "answer is reported as ROWS.csv:LINE and skipped; --strict stops at it\n"
    "and says at which row it stopped. A run into FOLDER removes the row\n"
    "files an earlier run left that it did not write itself. Rows are built\n"
    "on every core, or on N threads with --jobs. A progress bar shows on a\n"
    "terminal.\n"
    "--format takes a list (docx,pdf) and gives row-0001.docx, row-0001.pdf\n"
    "...; the PDF files of many rows are made in one LibreOffice run.\n"
    "--library saves each document into the DOC folder and the DOCIDX index\n"
    "of the profile (NTAVREL.INI) as the program's Save does, in the rows'\n"
    "order. --description gives each index line: the name of a column, or a\n"
    "text whose answer references are replaced (\"Demand letter to @2\");\n"
    "by default \"ROWS.csv row N\". At most 127 characters, no line break.\n"
    "\n"
    "Exit status: 0 the document was written; 1 the script stops the\n"
    "interview (QK_STOP); 2 a missing or invalid answer, an unreadable file\n"
    "or a failed write. With --batch the worst of the rows'.\n";

// An empty optional means that the option was not given, and main settles what follows: the
// document goes to standard output, no answers file is written, no letterhead is used, and
// documentCharset chooses the set. format has a value from the start, so it needs no such case.
struct Arguments {
    std::string script;
    std::string answers;
    std::optional<std::string> output;
    std::optional<std::string> answersOut;
    std::optional<std::string> charset;
    std::string format = "wri";
    std::optional<std::string> letterhead;
    bool defaults = false;
    bool help = false;
};

// readOptions writes through the option table straight into args and gathers the other words in
// positional. Exactly two of those are needed, in this order: the script, then the answers file.
// No file is opened here; on a refusal the result is empty and error holds the reason.
std::optional<Arguments> parseArguments(int argc, char** argv, std::string& error)
{
    Arguments args;
    std::vector<std::string> positional;
    const Option options[] = {
        flag("--help", args.help),
        flag("--defaults", args.defaults),
        valueOption("--charset", "a character set", args.charset),
        valueOption("-o", "a file name", args.output),
        valueOption("--answers-out", "a file name", args.answersOut),
        valueOption("--format", "a value", args.format),
        valueOption("--letterhead", "a value", args.letterhead),
    };
    if (!readOptions(argc, argv, {.options = options, .names = collectNames(positional)}, error))
        return std::nullopt;
    // Returned before the words are counted, so that --help alone is accepted. The script and
    // answers names are then empty, and main must look at help before it uses them.
    if (args.help)
        return args;
    if (positional.size() != 2) {
        error = "expected a script and an answers file";
        return std::nullopt;
    }
    args.script = positional[0];
    args.answers = positional[1];
    return args;
}

std::string todaysDateText()
{
    // The month counts from 1 and monthName from 0, so month 3 asks for monthName(2). The text
    // stands in for a missing date answer under --defaults.
    const CalendarDate date = today();
    return formatDateText(monthName(date.month - 1), date.day, std::to_string(date.year));
}

// Why a file was refused, when it is more than that it would not open.
std::string refusalSuffix(ReadRefusal refusal)
{
    return refusal == ReadRefusal::cannotOpen ? "" : std::string(": ") + refusalText(refusal);
}

// The document appears under its name only once it is written whole; a
// killed run leaves at most a hidden temporary, which the next write of the
// file removes.
int writeDocumentFile(const std::string& path, const std::string& bytes)
{
    std::string error;
    if (!replaceFile(path, bytes, error))
        return failWith("tavrel-build", "cannot create " + path + ": " + error, exitFailed);
    return exitDone;
}

// Lists on standard error every answer the script, edited since the answers
// were kept, no longer asks for as it did: the answers file's line where
// there is one, else the question's. Whether some answer cannot be placed;
// without --defaults those are errors and nothing is built.
bool reportAnswerChanges(TextReader& script, const Arguments& args, const GivenAnswers& kept)
{
    std::size_t unplaced = 0;
    for (const AnswerChange& change : keptAnswerChanges(script, kept)) {
        // Refused when its question is asked, as any value the document's set cannot write.
        if (change.kind == AnswerChangeKind::Unwritable)
            continue;
        // A question added to the script has no kept answer; under --defaults the default answers
        // it, so it counts as placed and gives a warning. Without --defaults the same change is
        // counted in unplaced and printed as an error.
        const bool placed = change.placed() || (change.kind == AnswerChangeKind::Added && args.defaults);
        unplaced += placed ? 0 : 1;
        const Severity severity = placed || args.defaults ? Severity::Warning : Severity::Error;
        // Written out as tavrel::quoted because a std::string argument also brings std::quoted
        // into an unqualified call wherever that is declared.
        std::string text = tavrel::quoted(change.name) + ": " + change.text;
        // With both lines known the message stands at the answers file's line and the script's is
        // added in brackets; with only the script's known, the message stands there.
        if (change.answersLine != 0 && change.scriptLine != 0)
            text += " (" + args.script + ":" + std::to_string(change.scriptLine) + ")";
        const std::string message =
            change.answersLine != 0 ? locatedMessage(args.answers, change.answersLine, severity, text)
                                    : locatedMessage(args.script, change.scriptLine, severity, text);
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (unplaced != 0 && !args.defaults)
        std::fprintf(stderr, "%s\n",
                     programError("tavrel-build", std::to_string(unplaced) + " of the answers in " + args.answers +
                                                      " cannot be placed in the script as it is now; nothing is "
                                                      "written (--defaults answers those questions as Continue "
                                                      "at once would)")
                         .c_str());
    // True even under --defaults, where the build goes on; the caller tests both before it stops.
    return unplaced != 0;
}

}  // namespace

// The arguments, the format, the letterhead and both input files are checked before the interview
// runs, and nothing is written until it has ended with a document. A failure returns its exit
// status at once. error and refusal are shared by the calls in turn, so each must be read right
// after the call that failed, before the next one can change it.
int main(int argc, char** argv)
{
    // The version and the batch form are looked for in the raw arguments first, since the option
    // table in parseArguments holds neither. A batch run gets the whole command line and reads it
    // by itself.
    if (asksForVersion(argc, argv))
        return printVersion("tavrel-build");
    if (asksForBatch(argc, argv))
        return runBatchCommand(argc, argv, todaysDateText());
    std::string error;
    const std::optional<Arguments> args = parseArguments(argc, argv, error);
    if (!args)
        return commandLineError("tavrel-build", error, usage, exitFailed);
    if (args->help) {
        std::fputs(helpText, stdout);
        return exitDone;
    }

    const std::optional<Charset> charset = documentCharset(args->charset, false, error);
    if (!charset)
        return failWith("tavrel-build", error, exitFailed);
    // The letterhead is checked before the interview, so a bad one costs no work.
    const std::optional<std::vector<formats::Format>> formats = formats::parseFormats(args->format, error);
    // parseFormats reads a list, as --batch needs, but this run makes one document: "docx,pdf"
    // gives two formats and is refused. When the list itself could not be read, formats is empty
    // and error has the reason.
    if (!formats || formats->size() != 1)
        return commandLineError("tavrel-build", formats ? "--format names one format of wri, docx, odt and pdf" : error,
                                usage, exitFailed);
    std::optional<formats::DocumentMaker> maker;
    // Plain text without a letterhead needs no maker, and maker stays empty. The assignment inside
    // the condition is meant: what prepare gives is kept in maker and tested in one step.
    if (formats->front() != formats::Format::wri || args->letterhead) {
        if (!(maker = formats::DocumentMaker::prepare({*formats, args->letterhead.value_or(""), {}, {}, *charset}, error)))
            return failWith("tavrel-build", error, exitFailed);
    }

    ReadRefusal refusal = ReadRefusal::none;
    const std::optional<std::string> answersBytes = readFileBytes(args->answers, {}, &refusal);
    if (!answersBytes)
        return failWith("tavrel-build", "cannot read the answers file " + args->answers + refusalSuffix(refusal),
                        exitFailed);
    AnswersFileFault fault;
    const std::optional<AnswersFile> answers = AnswersFile::parse(*answersBytes, fault, *charset);
    if (!answers) {
        std::fprintf(stderr, "%s\n", locatedMessage(args->answers, fault.line, Severity::Error, fault.text).c_str());
        return exitFailed;
    }
    std::optional<TextReader> script = TextReader::openFile(args->script, {}, &refusal);
    if (!script)
        return failWith("tavrel-build", "cannot read the script " + args->script + refusalSuffix(refusal), exitFailed);

    // Prompts, labels and template text are put in the document's set once, before
    // reportAnswerChanges compares them, the interview merges them and the fingerprint is taken,
    // so that all of these read the same text.
    script->convertTo(*charset);

    // The order of the test matters: with args->defaults looked at first, the changes would not be
    // listed at all under --defaults, where they are still wanted as warnings.
    if (reportAnswerChanges(*script, *args, answers->kept()) && !args->defaults)
        return exitFailed;

    // Filled by position, so the order here must follow the fields of InterviewOptions. The empty
    // braces are the description template, which stays empty for a single document, and
    // documentLimit keeps its default.
    const InterviewOptions options{args->script, args->answers, args->defaults, todaysDateText(), {}, *charset};
    Interview interview;
    const InterviewResult result = runHeadlessInterview(interview, *script, *answers, options);
    // result.message already has its file and line in front. The status goes out unchanged: 1 when
    // the script stops the interview, 2 for a bad answer or a document too large.
    if (result.status != exitDone) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return result.status;
    }
    // Written before the document, so a failure here leaves the document unwritten. The answers
    // come from the record the interview kept during the run, defaults included.
    if (args->answersOut) {
        const std::string title = scriptOwnTitle(*script, args->script);
        // The title is taken first, which leaves the script at its start for readQuestionPart.
        const std::string fingerprint = readQuestionPart(*script).fingerprint;
        if (const int status = writeDocumentFile(
                *args->answersOut, toDiskText(interview.givenAnswers.answersText(args->script, title, fingerprint)));
            status != exitDone)
            return status;
    }
    // The merged text has plain line feeds; here they become the CR LF of the file on disk, so two
    // lines A and B go out as A, CR, LF, B.
    std::string bytes = toDiskText(result.document);
    // For the other formats the disk text is the maker's input, and the file it gives takes the
    // text's place in bytes, so the writing below need not know the format.
    if (maker && formats->front() != formats::Format::wri) {
        std::optional<std::vector<formats::MadeFile>> made = maker->make(bytes, error);
        if (!made)
            return failWith("tavrel-build", error, exitFailed);
        // One text and one format went in, the count of formats having been checked above, so the
        // first file made is the document.
        bytes = std::move(made->front().bytes);
    }
    if (args->output)
        return writeDocumentFile(*args->output, bytes);
    // The bytes go to the descriptor directly, past stdio's buffer. The messages printed above go
    // to stderr, so they do not mix with the document when standard output is a pipe.
    if (!writeAll(STDOUT_FILENO, bytes))
        return failWith("tavrel-build", "cannot write the document to standard output", exitFailed);
    return exitDone;
}
