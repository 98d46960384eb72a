#pragma once

namespace tavrel {

struct ProgramSession;

// The settings check: reads PATH and IDXFILE again, keeps IDXFILE in the
// session's idxFileValue, and reports each one that is empty with a message
// and a close request to the main window. A dialog that needs it calls it
// first thing in its constructor, before it does anything else; the main
// menu's check is made by start-up, just before the main menu is built.
void checkProgramSettings(ProgramSession& session);

}  // namespace tavrel
