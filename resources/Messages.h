#pragma once

#include <string>
#include <string_view>

// Messages the program shows that the tools cite as the user sees them, so
// that both say the same words. Standard library only: the tools build
// without Qt.
namespace tavrel::res {

inline constexpr std::string_view invalidAmountMessage = "TAVREL: Invalid amount entered.";

// CHARSET in the profile names neither set; the single-byte one is used.
inline constexpr std::string_view unknownCharsetMessage =
    "TAVREL: The value of CHARSET in <ntavrel.ini> is neither windows-1252 nor utf-8";

// A build script that cannot be opened when the interview starts.
inline constexpr std::string_view unableToOpenFileMessage = "TAVREL: Unable to open file";

// A document list that cannot be read, worded as the program always has.
inline std::string listDoesNotExistMessage(std::string_view listPath)
{
    return "TAVREL: File <" + std::string(listPath) + "> done not exist";
}

}  // namespace tavrel::res
