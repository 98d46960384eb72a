#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/TextFile.h"

namespace tavrel {

struct Interview;

// The document of the interview just finished, as the bytes of its file: the
// rest of the open build script (its template part) merged with its answers,
// in the disk's text form. It is made before the Save dialog opens, so the
// save writes a whole document or nothing. Nothing when the document would
// pass the size limit of a document.
std::optional<std::string> mergeDocument(const Interview& interview, TextReader& script);

inline constexpr std::string_view documentTooLarge =
    "TAVREL: The document would be larger than 64 MiB; it is not created";

// Starts the word processor on a saved document: "write " and its path;
// or, when FORMATS names another format first, the desktop's application
// for that file of the document (catalogue: for the path rules).
void openInWordProcessor(const std::string& documentPath, std::string_view catalogue = {});

}  // namespace tavrel
