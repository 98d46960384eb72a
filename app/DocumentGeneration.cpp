#include "app/DocumentGeneration.h"

#include "engine/TemplateMerge.h"
#include "platform/ui/Services.h"

namespace tavrel {

std::string mergeDocument(TextReader& script) { return toDiskText(mergedText(script)); }

void openInWordProcessor(const std::string& documentPath) { ui::programStarter().start("write " + documentPath); }

}  // namespace tavrel
