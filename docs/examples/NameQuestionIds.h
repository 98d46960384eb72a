#pragma once

// The example's ids. The program's own go in resources/ResourceIds.h.
namespace tavrel::example {

inline constexpr int IDD_NAME_QUESTION = 950;
inline constexpr int IDC_NAME = 1001;
inline constexpr int IDC_CLEAR = 1002;

}  // namespace tavrel::example
