#pragma once

#include <cstddef>
#include <string_view>

#include "platform/FixedText.h"

namespace tavrel {

// The keys of the program's profile section, and the longest value of
// each that the program keeps.
namespace settings {
inline constexpr std::string_view helpFolderKey = "PATH";
inline constexpr std::string_view catalogueKey = "IDXFILE";
inline constexpr std::string_view tempFolderKey = "TEMP";
inline constexpr std::string_view documentIndexKey = "DOCIDX";
inline constexpr std::string_view documentFolderKey = "DOC";
// "0" skips the review of the answers before the Save dialog; any other value
// of a line's length shows it, without a message.
inline constexpr std::string_view reviewKey = "REVIEW";
// The document's other files and how they are made: "docx,pdf"; the office's
// .docx or .odt letterhead; A4 or Letter without one; the soffice to run.
inline constexpr std::string_view formatsKey = "FORMATS";
inline constexpr std::string_view letterheadKey = "LETTERHEAD";
inline constexpr std::string_view paperKey = "PAPER";
inline constexpr std::string_view converterKey = "SOFFICE";
inline constexpr std::string_view charsetKey = "CHARSET";  // the set the library is written in (Charset.h)

// Every key above, for what reads them all; a new key joins it here.
inline constexpr std::string_view keys[] = {helpFolderKey, catalogueKey, tempFolderKey, documentIndexKey,
                                            documentFolderKey, reviewKey, formatsKey, letterheadKey,
                                            paperKey, converterKey, charsetKey};

inline constexpr std::size_t helpFolderCapacity = 131;
inline constexpr std::size_t catalogueCapacity = 131;
inline constexpr std::size_t tempFolderCapacity = 79;
inline constexpr std::size_t documentIndexCapacity = 79;
inline constexpr std::size_t listedDocumentFolderCapacity = 79;  // a listed document's path
inline constexpr std::size_t newDocumentFolderCapacity = 131;    // the path of a new document
inline constexpr std::size_t reviewCapacity = 131;
inline constexpr std::size_t formatsCapacity = 31;
inline constexpr std::size_t letterheadCapacity = 131;
inline constexpr std::size_t paperCapacity = 15;
inline constexpr std::size_t converterCapacity = 131;
inline constexpr std::size_t charsetCapacity = 31;
}  // namespace settings

// The catalogue's path as IDXFILE gives it. The folder that holds the
// catalogue is the product's data folder (see ProgramPath.h).
using CataloguePathText = FixedText<settings::catalogueCapacity>;

}  // namespace tavrel
