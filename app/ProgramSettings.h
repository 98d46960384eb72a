#pragma once

namespace tavrel {

// The second base of the program's dialogs (after the dialog base): building
// such a dialog first reads PATH and IDXFILE again, keeps IDXFILE in
// idxFileValue, and reports an empty one with a message and a close request
// to the main window, before the dialog's own members and window exist.
class ProgramSettings {
public:
    ProgramSettings();
};

}  // namespace tavrel
