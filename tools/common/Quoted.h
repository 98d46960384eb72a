#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// A name or text as the tools cite it in a message: between double quotes.
inline std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace tavrel
