#pragma once

#include <string>

#include "platform/TextFile.h"

namespace tavrel {

// The document of the interview just finished, as the bytes of its file: the
// rest of the open build script (its template part) merged with the answers,
// in the disk's text form. It is made before the Save dialog opens, so the
// save writes a whole document or nothing.
std::string mergeDocument(TextReader& script);

// Starts the word processor on a saved document: "write " and its path.
void openInWordProcessor(const std::string& documentPath);

}  // namespace tavrel
