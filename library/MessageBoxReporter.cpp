/*
 * Passes each message on to tell with no owner window.
 */
#include "library/MessageBoxReporter.h"

#include "resources/ProductMessage.h"

namespace tavrel {

void MessageBoxReporter::show(std::string_view text)
{
    tell(nullptr, text);
}

}  // namespace tavrel
