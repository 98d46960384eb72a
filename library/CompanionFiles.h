#pragma once

#include "formats/DocumentFormats.h"
#include "library/DocumentIndex.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The companion files FORMATS names for a document's bytes, every one made
// before anything is saved: empty when FORMATS is unset or names wri alone;
// nothing, with the text to show ("TAVREL: ..."), when one cannot be made.
std::optional<std::vector<CompanionFile>> makeCompanionFiles(std::string_view documentBytes,
                                                             std::string_view catalogue, std::string& message);

// The same for many documents in one go (one LibreOffice run for their PDF
// files), with a maker prepared once.
std::optional<std::vector<std::vector<CompanionFile>>> makeCompanionFiles(
    const formats::DocumentMaker& maker, const std::vector<std::string_view>& documents, std::string& message);

// The saved file the desktop opens for the user: the first format FORMATS
// names, when it is not wri and that file is there; else the document.
std::string fileToOpen(const std::string& documentPath, std::string_view catalogue);

}  // namespace tavrel
