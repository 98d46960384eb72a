/*
 * Keeps one program-wide resource set and answers lookups by id with a linear search, in which the
 * first match wins.
 */
#include "platform/ui/DialogTemplate.h"

namespace tavrel::ui {

namespace {
ResourceSet resources;
}

void useResources(const ResourceSet& set) { resources = set; }

const DialogTemplate* findDialogTemplate(int id)
{
    for (const DialogTemplate* t : resources.templates) {
        if (t->id == id)
            return t;
    }
    return nullptr;
}

std::span<const unsigned char> findIconImage(int id)
{
    for (const IconImage& icon : resources.icons) {
        if (icon.id == id)
            return icon.png;
    }
    // An unknown id gives an empty span.
    return {};
}

}  // namespace tavrel::ui
