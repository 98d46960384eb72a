#pragma once

namespace tavrel::check {

// Whether the arguments ask for every variant of a script (--variants).
bool asksForVariants(int argc, char** argv);

// tavrel-check --variants SCRIPT [-o FOLDER] [--limit N]; returns the exit status.
int runVariantCommand(int argc, char** argv);

}  // namespace tavrel::check
