// The resident memory of whole Creates: the program started as a person
// starts it, then Create on the main menu a hundred times in a row, each
// through the category selection, a build script of 100 questions of every
// kind, the save and the document's generation. The scripted user answers
// every question with Continue, types an amount where one is asked, and saves
// with a description; a recording program starter stands in for the word
// processor. Prints the resident size at the main menu before the first
// Create and after 1, 2, 10, 20, 50 and 100 Creates, the growth against its
// goals, and the peak.
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TavrelApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace {

namespace fs = std::filesystem;
using namespace tavrel;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

constexpr int questionCount = 100;
// The Creates in a row; fewer only for a quick run that checks the
// benchmark runs, whose figures say nothing (see main).
int createCount = 100;
constexpr long oneCreateGoalKiB = 1024;
// Heap and Qt caches move by a few pages from one reading to the next.
constexpr long noiseMarginKiB = 256;
std::vector<int> readingsAfter()
{
    std::vector<int> after;
    for (const int n : { 0, 1, 2, 10, 20, 50 })
        if (n < createCount)
            after.push_back(n);
    after.push_back(createCount);
    return after;
}

// One question's dialog, as the scripted user expects it.
struct Question {
    int templateId;
    bool amount;
};

struct BuildScript {
    std::string text;
    std::vector<Question> questions;
};

std::string numbered(int n)
{
    std::string digits = std::to_string(n);
    // Names of one width: no name is the start of another.
    return std::string(3 - digits.size(), '0') + digits;
}

// Text, amount, yes/no, choice of two to five, one to five check boxes and
// date questions in turn, each with a help line, then a template part that
// refers to every answer.
BuildScript hundredQuestions()
{
    BuildScript script;
    std::string questions = "/* A hundred questions of every kind. */\n#Always\n";
    std::string body = "/* The document. */\nA HUNDRED QUESTIONS\n\n";
    for (int i = 0; i < questionCount; ++i) {
        const std::string n = numbered(i + 1);
        const int options = 2 + (i / 6) % 4;
        const int boxes = 1 + (i / 6) % 5;
        questions += "~Help for question " + n + ", about as long as the help of a real question.\n";
        switch (i % 6) {
        case 0:
            questions += "@T" + n + " Name of party " + n + ":\n";
            body += "Party " + n + " is @T" + n + ".\n";
            script.questions.push_back({ res::IDD_TEXT_QUESTION, false });
            break;
        case 1:
            questions += "!A" + n + " Amount " + n + ":\n";
            body += "The sum of !A" + n + " dollars ($@A" + n + ").\n";
            script.questions.push_back({ res::IDD_TEXT_QUESTION, true });
            break;
        case 2:
            questions += "#Y" + n + " Is clause " + n + " wanted?\n";
            body += "#Y" + n + "\nClause " + n + " is wanted.\n#Always\n";
            script.questions.push_back({ res::IDD_YES_NO, false });
            break;
        case 3: {
            std::string names, labels, references;
            for (int k = 0; k < options; ++k) {
                const std::string name = "@C" + n + char('a' + k);
                names += (k ? "/" : "") + name;
                labels += "option " + std::to_string(k + 1) + " of question " + n + "\n";
                references += name;
            }
            questions += names + " Which option for " + n + "?\n" + labels;
            body += "The parties chose " + references + ".\n";
            script.questions.push_back({ res::IDD_CHOICE2 + options - 2, false });
            break;
        }
        case 4: {
            if (boxes == 1) {
                questions += "^B" + n + " Box " + n + "?\n";
                body += "#B" + n + "\nBox " + n + " is set.\n#Always\n";
                script.questions.push_back({ res::IDD_YES_CHECK, false });
                break;
            }
            std::string names, labels;
            for (int k = 0; k < boxes; ++k) {
                const std::string name = "B" + n + char('a' + k);
                names += (k ? "/^" : "^") + name;
                labels += "box " + std::to_string(k + 1) + " of question " + n + "\n";
                body += "#" + name + "\nBox " + name + " is set.\n";
            }
            questions += names + " Which boxes for " + n + "?\n" + labels;
            body += "#Always\n";
            script.questions.push_back({ res::IDD_CHECKS2 + boxes - 2, false });
            break;
        }
        case 5:
            questions += "|D" + n + " Date " + n + ":\n";
            body += "Dated |D" + n + ".\n";
            script.questions.push_back({ res::IDD_DATE_QUESTION, false });
            break;
        }
    }
    script.text = questions + "#end control\n" + body;
    return script;
}

struct Memory {
    long residentKiB = -1;  // VmRSS
    long anonymousKiB = -1;  // RssAnon: the heap, stacks and other private memory
    long fileKiB = -1;       // RssFile: pages of the program and its libraries read in
    long heapKiB = -1;       // what malloc has handed out and not had back
    long peakKiB = -1;       // VmHWM
};

long statusField(const std::string& status, const std::string& field)
{
    const std::size_t at = status.find("\n" + field + ":");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + field.size() + 2);
}

// True once every window on the screen has been shown to the window system
// and so has been drawn: a window gets its image on its first drawing.
bool everyWindowDrawn()
{
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->isExposed())
            return false;
    return true;
}

// The windows on the screen are drawn first, and freed memory is handed back
// to the system, so that only what is still allocated counts. Read before
// the main menu had been drawn, the first Create would be charged with the
// main menu's own image (about 630 KiB).
Memory readMemory()
{
    for (int tries = 0; tries < 100 && !everyWindowDrawn(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    std::ifstream in("/proc/self/status");
    std::stringstream status;
    status << "\n" << in.rdbuf();
    const std::string text = status.str();
    return { statusField(text, "VmRSS"), statusField(text, "RssAnon"), statusField(text, "RssFile"),
             static_cast<long>(mallinfo2().uordblks / 1024), statusField(text, "VmHWM") };
}

// The peak from here on: the kernel sets the high-water mark back to the
// resident size. False where it cannot.
bool restartPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class Bench {
public:
    explicit Bench(const fs::path& root) : root_(root) {}

    bool prepare();
    int run();

private:
    void queueCreate();
    void atMainMenu(Turn& t);
    void report() const;

    fs::path root_;
    fs::path documents_ = root_ / "docs";
    BuildScript script_ = hundredQuestions();
    ScriptedUser* user_ = nullptr;
    int done_ = 0;
    bool peakRestarted_ = false;
    std::string fault_;
    std::vector<std::pair<int, Memory>> readings_;
};

bool Bench::prepare()
{
    const fs::path lists = root_ / "data" / "lists";
    fs::create_directories(lists);
    fs::create_directories(root_ / "temp");
    fs::create_directories(root_ / "config");
    fs::create_directories(documents_);
    writeFile(root_ / "data" / "catalogue.cat",
              "1;I; 1-<Measurements>\n~Scripts for measuring the program.\n"
              "1;1;D; 2  -<Long scripts>;\\lists\\long.lst\n~Scripts with many questions.\n");
    writeFile(lists / "long.lst", "hundred.bld A hundred questions\n~Every kind of question, a hundred in all.\n");
    writeFile(lists / "hundred.bld", script_.text);
    const std::string index = (root_ / "docs.idx").string();
    if (index.size() > 79 || documents_.string().size() > 79) {
        std::fprintf(stderr, "the scratch folder %s is too long for the profile\n", root_.c_str());
        return false;
    }
    writeFile(root_ / "config" / "NTAVREL.INI",
              "[NTAVRELDIR]\nPATH=" TAVREL_SOURCE_DIR "/data/help\nIDXFILE=" + (root_ / "data" / "catalogue.cat").string() +
                  "\nTEMP=" + (root_ / "temp").string() + "\nDOCIDX=" + index + "\nDOC=" + documents_.string() +
                  // Each Create goes from its last question straight to the Save dialog.
                  "\nREVIEW=0\n");
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    return true;
}

// The steps of one Create, queued just before its click: the script never
// holds more than one Create's steps.
void Bench::queueCreate()
{
    constexpr int tree = res::IDC_CATEGORY_TREE;
    user_->onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
        // The tree may come back opened as it was left; the document is its third item.
        for (int guard = 0; t.dialog()->listCount(tree) < 3 && guard < 2; ++guard)
            t.doubleClickItem(tree, t.dialog()->listCount(tree) - 1);
        t.doubleClickItem(tree, 2);
    });
    for (const Question& q : script_.questions) {
        user_->onDialog(q.templateId, [amount = q.amount](Turn& t) {
            if (amount)
                t.typeInto(res::IDC_ANSWER, "1500.00");
            t.click(res::IDOK);
        });
    }
    user_->onDialog(res::IDD_SAVE_DOCUMENT, [this](Turn& t) {
            t.typeText("Run " + std::to_string(done_));
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) { t.click(res::IDCANCEL); })
        .onDialog(res::IDD_MAIN_MENU, [this](Turn& t) { atMainMenu(t); });
}

void Bench::atMainMenu(Turn& t)
{
    if (done_ > 0) {
        // Each Create leaves one document, with its answers file beside it,
        // and starts the word processor once; both go before the next.
        std::size_t files = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(documents_)) {
            files += e.path().extension() == ".wri";
            fs::remove(e.path());
        }
        if (files != 1 || user_->programStarts().size() != 1)
            fault_ = "Create " + std::to_string(done_) + " left " + std::to_string(files) + " documents and " +
                     std::to_string(user_->programStarts().size()) + " word processor starts";
    }
    user_->forgetHistory();
    const std::vector<int> readings = readingsAfter();
    if (std::find(readings.begin(), readings.end(), done_) != readings.end())
        readings_.emplace_back(done_, readMemory());
    if (done_ == 0)
        peakRestarted_ = restartPeak();
    if (done_ == createCount || !fault_.empty()) {
        user_->onMessage("Really quit Tavrel ?", ui::Answer::Yes);
        t.click(res::IDC_QUIT);
        return;
    }
    queueCreate();
    ++done_;
    t.click(res::IDC_CREATE);
}

int Bench::run()
{
    ui::useResources(res::programResources());
    ScriptedUser user;
    user_ = &user;
    user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_MAIN_MENU, [this](Turn& t) { atMainMenu(t); });
    TavrelApp app;
    const int exitCode = app.run();
    if (user.failed() || exitCode != 0 || !fault_.empty() || done_ != createCount) {
        std::fprintf(stderr, "the Creates did not run through: %s (exit code %d, %d Creates)\n",
                     fault_.empty() ? "the scripted user stopped" : fault_.c_str(), exitCode, done_);
        return 1;
    }
    report();
    return 0;
}

const Memory& after(const std::vector<std::pair<int, Memory>>& readings, int creates)
{
    for (const auto& [n, memory] : readings)
        if (n == creates)
            return memory;
    static const Memory none;
    return none;
}

const char* verdict(bool pass) { return pass ? "PASS" : "MISS"; }

void Bench::report() const
{
    std::printf("Memory of a whole Create: a script of %d questions, %d Creates in a row\n", questionCount,
                createCount);
    std::printf("(/proc/self/status at the main menu, after malloc_trim(0); heap: what malloc has handed out.\n"
                " Each document is deleted after its Create; the index is kept, one line longer a Create.)\n\n");
    std::printf("  %-24s %9s %9s %9s %9s %9s   (KiB)\n", "reading", "VmRSS", "RssAnon", "RssFile", "heap", "VmHWM");
    for (const auto& [n, m] : readings_) {
        const std::string name =
            n == 0 ? "before the first Create" : "after " + std::to_string(n) + (n == 1 ? " Create" : " Creates");
        std::printf("  %-24s %9ld %9ld %9ld %9ld %9ld\n", name.c_str(), m.residentKiB, m.anonymousKiB, m.fileKiB,
                    m.heapKiB, m.peakKiB);
    }
    if (createCount < 100) {
        std::printf("\n  (%d Creates only: a quick run, without the figures of growth)\n", createCount);
        return;
    }
    const Memory& start = after(readings_, 0);
    const Memory& first = after(readings_, 1);
    const Memory& twentieth = after(readings_, 20);
    const Memory& last = after(readings_, createCount);
    const long one = first.residentKiB - start.residentKiB;
    const long ownOfFirst = first.anonymousKiB - start.anonymousKiB;
    const long second = after(readings_, 2).residentKiB - first.residentKiB;
    const long twentyToEnd = last.residentKiB - twentieth.residentKiB;
    // The first Create runs code of Qt's that the main menu never ran (the
    // tree, the lists, the drop-down lists, the date fields), and the kernel
    // reads those pages of the libraries in from disk. They are counted in
    // VmRSS as file pages, shared with every program that maps the same
    // libraries, and dropped by the kernel when memory is short: the
    // program's own memory is the private part, and from the second Create
    // on VmRSS holds no more library pages.
    std::printf("\n  %-32s %+7ld KiB  private %+ld, file pages %+ld, heap %+ld\n", "growth of the first Create", one,
                ownOfFirst, first.fileKiB - start.fileKiB, first.heapKiB - start.heapKiB);
    std::printf("  %-32s %+7ld KiB  goal: under %ld KiB         %s\n", "  of it the program's own", ownOfFirst,
                oneCreateGoalKiB, verdict(ownOfFirst < oneCreateGoalKiB));
    std::printf("  %-32s %+7ld KiB  goal: under %ld KiB         %s\n", "growth of the second Create", second,
                oneCreateGoalKiB, verdict(second < oneCreateGoalKiB));
    // Once in the first dozen Creates or so, Qt's drawing starts its pool of
    // threads, each with its stack and its own heap: a step of some 150 KiB
    // that comes once. The goal counts from Create 20, after it.
    std::printf("  %-32s %+7ld KiB  (for information)\n", "growth from Create 10 to 100",
                last.residentKiB - after(readings_, 10).residentKiB);
    std::printf("  %-32s %+7ld KiB  goal: none, within %ld KiB    %s\n", "growth from Create 20 to 100", twentyToEnd,
                noiseMarginKiB, verdict(twentyToEnd <= noiseMarginKiB));
    std::printf("  %-32s %+7ld KiB  private %+ld, file pages %+ld, heap %+ld\n", "", twentyToEnd,
                last.anonymousKiB - twentieth.anonymousKiB, last.fileKiB - twentieth.fileKiB,
                last.heapKiB - twentieth.heapKiB);
    if (peakRestarted_)
        std::printf("  %-32s %7ld KiB  (%+ld KiB above the start)\n", "peak during the Creates", last.peakKiB,
                    last.peakKiB - start.residentKiB);
    else
        std::printf("  %-32s %7ld KiB  (since the process started)\n", "peak", last.peakKiB);
}

}  // namespace

// tavrel_create_memory_bench [CREATES]: 100 Creates unless told fewer (at least 2).
int main(int argc, char** argv)
{
    if (argc > 1)
        createCount = std::clamp(std::atoi(argv[1]), 2, 100);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Short: the index's path and the documents' must fit in 79 characters.
    const fs::path root = fs::path("/tmp") / ("tavrel-memory-" + std::to_string(getpid()));
    fs::remove_all(root);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    }
    int exitCode = 1;
    {
        Bench bench(root);
        if (bench.prepare())
            exitCode = bench.run();
    }
    ui::testing::stopWindowSystem();
    fs::remove_all(root);
    return exitCode;
}
