#include "app/DocumentGeneration.h"

#include <fcntl.h>

#include <optional>
#include <string>

#include "library/MessageBoxReporter.h"
#include "engine/TemplateMerge.h"
#include "library/DocumentIndex.h"
#include "platform/ProgramPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "resources/Texts.h"

namespace tavrel {

namespace {

// Creates the file new (never over one that exists, a link included) and
// writes it to the disk; a file we created but could not finish goes again.
bool writeNewFile(FileSystem& files, const std::string& path, const std::string& text)
{
    const int fd = files.open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = files.write(fd, toDiskText(text)) && files.sync(fd);
    const bool closed = files.close(fd);
    if (written && closed)
        return true;
    files.remove(path);
    return false;
}

}  // namespace

bool generateDocument(TextReader& script, FileSystem& files)
{
    MessageBoxReporter reporter;
    const std::optional<std::string> documentPath = DocumentIndex(reporter, files).newestDocumentPath();
    if (!documentPath)
        return false;
    const std::string path = nativePath(*documentPath);
    const std::optional<std::string> text = mergedText(script);
    if (!text) {
        ui::messageBox(ui::mainWindow(), "TAVREL: The document would be larger than 64 MiB; it is not created",
                       res::productCaption, ui::MessageIcon::Error, ui::MessageButtons::Ok);
        return false;
    }
    if (!writeNewFile(files, path, *text)) {
        ui::messageBox(ui::mainWindow(), unableToCreateDocument, res::productCaption, ui::MessageIcon::Error,
                       ui::MessageButtons::Ok);
        return false;
    }
    ui::programStarter().start("write " + path);
    return true;
}

}  // namespace tavrel
