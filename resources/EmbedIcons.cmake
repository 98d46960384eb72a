# Writes a C++ source holding the bytes of each icon's PNG file.
# Called as: cmake -DOUTPUT=<file.cpp> -DICONS="104=<png>|105=<png>" -P EmbedIcons.cmake
string(REPLACE "|" ";" ICONS "${ICONS}")
set(arrays "")
set(rows "")
foreach(pair IN LISTS ICONS)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 id)
  list(GET parts 1 png)
  file(READ "${png}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char icon${id}[] = {${bytes}};\n")
  string(APPEND rows "    { ${id}, icon${id} },\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by the build from resources/icons; do not edit.
#include \"platform/ui/DialogTemplate.h\"

namespace tavrel::res {
namespace {
${arrays}const ui::IconImage icons[] = {
${rows}};
}  // namespace
extern const std::span<const ui::IconImage> programIcons;
const std::span<const ui::IconImage> programIcons = icons;
}  // namespace tavrel::res
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
