#include "app/DocumentGeneration.h"

#include "engine/Interview.h"
#include "engine/TemplateMerge.h"
#include "library/CompanionFiles.h"
#include "platform/ProgramStart.h"
#include "platform/ui/Services.h"

namespace tavrel {

std::optional<std::string> mergeDocument(const Interview& interview, TextReader& script)
{
    const std::optional<std::string> text = mergedText(interview, script);
    if (!text)
        return std::nullopt;
    return toDiskText(*text);
}

namespace {

std::string_view mediaTypeOf(const std::string& path)
{
    if (path.ends_with(".docx"))
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    if (path.ends_with(".odt"))
        return "application/vnd.oasis.opendocument.text";
    return "application/pdf";
}

}  // namespace

void openInWordProcessor(const std::string& documentPath, std::string_view catalogue)
{
    // The first format FORMATS names opens where the desktop has an
    // application for it; the word processor takes the document otherwise.
    const std::string file = fileToOpen(documentPath, catalogue);
    if (file != documentPath && openWithDesktopApplication(file, mediaTypeOf(file)))
        return;
    ui::programStarter().start("write " + documentPath);
}

}  // namespace tavrel
