#pragma once

// The product's name as its messages and main window show it, written out
// here rather than taken from the program, so that a test notices when the
// program's own text changes.
namespace tavrel::test {

inline constexpr char productCaption[] = "Orvane Tavrel";
// The quit question's caption begins with a blank, unlike every other one.
inline constexpr char quitCaption[] = " Orvane Tavrel";

}  // namespace tavrel::test
