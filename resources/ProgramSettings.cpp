#include "resources/ProgramSettings.h"

#include "platform/LibraryCharset.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "resources/ProductMessage.h"
#include "resources/Messages.h"
#include "resources/ProgramSession.h"

namespace tavrel {

namespace {

void reportMissing(const char* text)
{
    tell(nullptr, text, ui::MessageIcon::Error);
    ui::sendCloseRequest();
}

}  // namespace

void checkProgramSettings(ProgramSession& session)
{
    // Only whether PATH is empty matters here; the help commands read it again.
    if (readSetting(settings::helpFolderKey, settings::helpFolderCapacity).empty())
        reportMissing("TAVREL: Unable to read PATH from <ntavrel.ini>");
    session.idxFileValue = readSetting(settings::catalogueKey, settings::catalogueCapacity);
    if (session.idxFileValue.empty())
        reportMissing("TAVREL: Unable to read IDXFILE from <ntavrel.ini>");
    // The dialogs take and give texts in the set the library is written in;
    // a name that is neither set is told, and the single-byte set stays.
    const std::optional<Charset> charset = libraryCharset();
    if (!charset)
        tell(nullptr, res::unknownCharsetMessage, ui::MessageIcon::Error);
    ui::setTextCharset(charset.value_or(Charset::windows1252));
}

}  // namespace tavrel
