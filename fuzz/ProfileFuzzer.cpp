// The profile reader over an arbitrary profile file: every key of the
// program's own section, and a section and key taken from the input.

#include "fuzz/FuzzFolder.h"
#include "platform/Profile.h"
#include "platform/Settings.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tavrel;

namespace {

void checkValue(const std::optional<std::string>& value)
{
    if (!value)
        return;
    // A value is one line, trimmed, with one pair of quotes at most removed.
    TAVREL_FUZZ_CHECK(value->find('\n') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Parts parts = fuzz::splitParts(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view text = parts.first;
    for (const std::string_view key : settings::keys)
        checkValue(findProfileValue(text, profileSection, key));

    FuzzedDataProvider names(reinterpret_cast<const std::uint8_t*>(parts.second.data()), parts.second.size());
    const std::string section = names.ConsumeRandomLengthString(40);
    const std::string key = names.ConsumeRandomLengthString(40);
    checkValue(findProfileValue(text, section, key));

    // The same text read as the program's profile file with a capacity: a
    // longer value is refused whole, never cut, since a cut path could name
    // another file.
    static const bool configured = [] {
        setenv("XDG_CONFIG_HOME", fuzz::scratchFolder("profile").c_str(), 1);
        return true;
    }();
    (void)configured;
    fuzz::writeBytes(fuzz::scratchFolder("profile") / "ntavrel.ini", text);
    const std::size_t capacity = names.ConsumeIntegralInRange<std::size_t>(0, 200);
    const std::string value = readSetting(key, capacity);
    const std::string stored = findProfileValue(text, profileSection, key).value_or("");
    TAVREL_FUZZ_CHECK(value == (stored.size() <= capacity ? stored : std::string()));
    return 0;
}
