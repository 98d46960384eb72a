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
        // The question dialogs.
        &textQuestionTemplate,
        &yesNoTemplate,
        &choice2Template,
        &choice3Template,
        &choice4Template,
        &choice5Template,
        &yesCheckTemplate,
        &checks2Template,
        &checks3Template,
        &checks4Template,
        &checks5Template,
        &helpPopupTemplate,
        &keyInValueTemplate,
        &dateQuestionTemplate,
        &reviewAnswersTemplate,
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
