#include "resources/Templates.h"

namespace tavrel::res {

// Written by the build from the PNG files in icons/.
extern const std::span<const ui::IconImage> programIcons;

const ui::ResourceSet& programResources()
{
    static const ui::DialogTemplate* const templates[] = {
        &disclaimerTemplate,
        &mainMenuTemplate,
        &aboutTemplate,
        // The catalogue and the saved-document library.
        &saveDocumentTemplate,
        &displayDocumentTemplate,
        &removeDocumentTemplate,
        &categorySelectionTemplate,
    };
    static const ui::ResourceSet set{ templates, programIcons };
    return set;
}

}  // namespace tavrel::res
