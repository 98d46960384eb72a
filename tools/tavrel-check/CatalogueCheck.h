#pragma once

#include "tools/common/Findings.h"

#include <cstddef>
#include <string>

namespace tavrel::check {

// Checks a catalogue, every document list its "D" nodes name and every build
// script those lists name; returns how many files were checked. The path is
// the catalogue's own, as the program's settings would name it, so that "\"
// paths are found below its folder.
std::size_t checkCatalogue(const std::string& path, Findings& findings);

}  // namespace tavrel::check
