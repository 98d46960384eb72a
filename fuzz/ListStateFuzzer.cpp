// restoreListState over an arbitrary list-state file. Whatever it restores
// must come back unchanged through a save and a second restore, and no file
// may be left behind.

#include "catalogue/ListStateFile.h"
#include "fuzz/FuzzFolder.h"

using namespace tavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::fs::path& folder = fuzz::scratchFolder("list-state");
    const fuzz::fs::path file = folder / "list.tmp";
    fuzz::writeBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));

    const ListStateFile state(folder.string(), "");
    TAVREL_FUZZ_CHECK(state.programPath().has_value());
    const std::optional<TreeLists> restored = state.restoreListState();
    TAVREL_FUZZ_CHECK(!fuzz::fs::exists(file));
    if (!restored)
        return 0;
    TAVREL_FUZZ_CHECK(restored->visible.size() == restored->hidden.size());

    state.saveListState(restored->visible, restored->hidden);
    const std::optional<TreeLists> again = state.restoreListState();
    TAVREL_FUZZ_CHECK(again && *again == *restored);
    TAVREL_FUZZ_CHECK(!fuzz::fs::exists(file));
    return 0;
}
