#pragma once

#include <string>

namespace tavrel::build {

// Whether the arguments ask for many documents from one table (--batch).
bool asksForBatch(int argc, char** argv);

// tavrel-build --batch ROWS.csv SCRIPT ...; returns the exit status.
int runBatchCommand(int argc, char** argv, const std::string& today);

}  // namespace tavrel::build
