// Opening and closing a node of 99 children in the category dialog itself,
// list boxes included, on a catalogue of 10,000 lines (offscreen unless
// QT_QPA_PLATFORM says otherwise). The goal is one frame, 16 ms, each.
#include "CategoryBenchCatalogue.h"
#include "catalogue/CategorySelectionDialog.h"
#include "platform/Settings.h"
#include "platform/ui/Application.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using tavrel::CategorySelectionDialog;

constexpr int tree = tavrel::res::IDC_CATEGORY_TREE;

// The dialog's window, made once; the double-clicks go to it as the list box
// would send them.
CategorySelectionDialog* dialog = nullptr;

// The command names only the list box and the notification, not an item, so the selection has to
// be set first to say which node is meant. The same double-click opens a closed node and closes an
// open one.
void doubleClick(int item)
{
    dialog->setListSelection(tree, item);
    dialog->sendCommand(tree, tavrel::ui::Notify::DoubleClicked);
}

void openNodeOf99Children(benchmark::State& state)
{
    // Taken once, before the loop: with the tree closed it holds 41 items, so this is 40. It stays
    // the node's index throughout, because the children are inserted after it and every round ends
    // with the node closed again.
    const int last = dialog->listCount(tree) - 1;
    for (auto _ : state) {
        doubleClick(last);
        state.PauseTiming();
        // 40 + 1 + 99 = 140 items when open. Checked while the clock is stopped, as is the closing
        // double-click that gives the next round a closed node.
        if (dialog->listCount(tree) != last + 1 + 99)
            state.SkipWithError("the node did not open");
        doubleClick(last);
        state.ResumeTiming();
    }
}
BENCHMARK(openNodeOf99Children)->Unit(benchmark::kMillisecond);

void closeNodeOf99Children(benchmark::State& state)
{
    // Counts on the tree being fully closed here, or the last item would be a child instead of the
    // big node.
    const int last = dialog->listCount(tree) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        doubleClick(last);
        state.ResumeTiming();
        doubleClick(last);
        if (dialog->listCount(tree) != last + 1)
            state.SkipWithError("the node did not close");
    }
}
BENCHMARK(closeNodeOf99Children)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform the user has already set. It has to come before the
    // WindowSystem is made, since Qt picks its platform at that point.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path folder = fs::temp_directory_path() / ("tavrel-dialog-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The unnamed stream is closed at the end of the statement, so the catalogue is wholly on disk
    // before the dialog is created.
    std::ofstream(folder / "catalogue.cat", std::ios::binary) << categoryBenchCatalogue();
    std::ofstream(folder / "NTAVREL.INI") << "[NTAVRELDIR]\nTEMP=" << folder.string() << "\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    tavrel::ProgramSession session;
    session.idxFileValue = (folder / "catalogue.cat").string();

    int status = 0;
    {
        tavrel::ui::WindowSystem windows(argc, argv);
        tavrel::ui::useResources(tavrel::res::programResources());
        CategorySelectionDialog window(session, nullptr, 0);
        // 40 categories and the big node make 41 top-level items; any other count means the
        // benchmarks would click the wrong item, so they are not run and the program returns 1.
        if (!window.create() || window.listCount(tree) != 41) {
            status = 1;
        } else {
            dialog = &window;
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            // Done while the WindowSystem still exists; the block's end then destroys the dialog
            // before it, and the folder goes last.
            window.destroyWindow();
        }
    }
    fs::remove_all(folder);
    return status;
}
