/*
 * Makes the files saved beside a document in its other formats, held in memory, and picks which
 * saved file to open. The overload for one document reads the format settings, prepares a maker
 * and passes a list of one to the overload for many. Both give nullopt on failure and leave the
 * text to show in `message`; an empty result is a success with nothing to add.
 */
#include "library/CompanionFiles.h"


#include <sys/stat.h>

#include <algorithm>


namespace tavrel {

namespace {

std::string withCaption(const std::string& why) { return "TAVREL: " + why; }

}  // namespace

std::optional<std::vector<std::vector<CompanionFile>>> makeCompanionFiles(
    const formats::DocumentMaker& maker, const std::vector<std::string_view>& documents, std::string& message)
{
    std::vector<std::string> names;
    // Each document is named by its place, counted from 1: two documents become document-1 and
    // document-2.
    for (std::size_t i = 0; i < documents.size(); ++i)
        names.push_back("document-" + std::to_string(i + 1));
    std::string why;
    std::optional<std::vector<std::vector<formats::MadeFile>>> made = maker.makeMany(documents, names, why);
    if (!made) {
        message = withCaption("The document is not saved: " + why);
        return std::nullopt;
    }
    std::vector<std::vector<CompanionFile>> companions(made->size());
    for (std::size_t i = 0; i < made->size(); ++i) {
        for (formats::MadeFile& file : (*made)[i])
            companions[i].push_back({std::move(file.extension), std::move(file.bytes)});
    }
    return companions;
}

std::optional<std::vector<CompanionFile>> makeCompanionFiles(std::string_view documentBytes,
                                                             std::string_view catalogue, std::string& message)
{
    const std::optional<formats::FormatSettings> settings = formats::profileFormatSettings(catalogue, message);
    // An empty list of formats passes the all_of test below too, so it also ends in an empty
    // result.
    if (!settings)
        return std::nullopt;
    // Only .wri files: the letterhead is not even read.
    if (std::all_of(settings->formats.begin(), settings->formats.end(),
                    [](formats::Format f) { return f == formats::Format::wri; }))
        return std::vector<CompanionFile>{};
    std::string why;
    const std::optional<formats::DocumentMaker> maker = formats::DocumentMaker::prepare(*settings, why);
    if (!maker) {
        message = withCaption("The document is not saved: " + why);
        return std::nullopt;
    }
    std::optional<std::vector<std::vector<CompanionFile>>> made = makeCompanionFiles(*maker, {documentBytes}, message);
    if (!made)
        return std::nullopt;
    // front() counts on makeMany giving one list for each document it was handed.
    return std::move(made->front());
}

std::string fileToOpen(const std::string& documentPath, std::string_view catalogue)
{
    std::string ignored;
    const std::optional<formats::FormatSettings> settings = formats::profileFormatSettings(catalogue, ignored);
    // The empty test must stay ahead of front(), which needs an element.
    if (!settings || settings->formats.empty() || settings->formats.front() == formats::Format::wri)
        return documentPath;
    const std::string companion = companionPathFor(documentPath, formats::extensionOf(settings->formats.front()));
    struct stat info;
    // stat takes the path as it stands, so documentPath must be a native path. A folder of that
    // name, or no file at all, falls back to the document.
    return ::stat(companion.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? companion : documentPath;
}

}  // namespace tavrel
