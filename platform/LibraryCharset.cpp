/*
 * Maps the profile's charset setting to a Charset; a missing, empty or over-long value gives
 * Windows-1252.
 */
#include "platform/LibraryCharset.h"

#include "platform/Profile.h"
#include "platform/Settings.h"

namespace tavrel {

std::optional<Charset> libraryCharset()
{
    const std::string name = readSetting(settings::charsetKey, settings::charsetCapacity);
    return name.empty() ? Charset::windows1252 : charsetNamed(name);
}

}  // namespace tavrel
