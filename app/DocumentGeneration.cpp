#include "app/DocumentGeneration.h"

#include "engine/Interview.h"
#include "engine/TemplateMerge.h"
#include "platform/ui/Services.h"

namespace tavrel {

std::optional<std::string> mergeDocument(const Interview& interview, TextReader& script)
{
    const std::optional<std::string> text = mergedText(interview, script);
    if (!text)
        return std::nullopt;
    return toDiskText(*text);
}

void openInWordProcessor(const std::string& documentPath) { ui::programStarter().start("write " + documentPath); }

}  // namespace tavrel
