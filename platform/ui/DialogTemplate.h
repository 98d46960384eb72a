#pragma once

#include <cstdint>
#include <span>

// The layout of a dialog as data: what the dialog shows and where, in dialog
// units. A template is written once per dialog, in resources/, one row per
// control in tab order, and the window layer builds the window from it.
namespace tavrel::ui {

// Control ids the layer itself knows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;  // a control that is never addressed

enum class ControlKind : std::uint8_t {
    PushButton,
    DefPushButton,  // the button Enter presses
    AutoRadioButton,
    AutoCheckBox,
    Edit,      // single-line text field, scrolling sideways
    ListBox,   // one-column list, never sorted, notifies selection changes and double-clicks
    DropDownList,  // a list that opens below a field the user cannot type into
    LeftText,  // static text, left-aligned, wrapping at word boundaries
    CentredText,
    GroupBox,
    Icon,  // an icon resource, drawn at its own size
};

// Style flags of a control, beyond what its kind implies.
namespace cs {
inline constexpr std::uint32_t tabStop = 1u << 0;
inline constexpr std::uint32_t group = 1u << 1;     // starts a new radio group
inline constexpr std::uint32_t disabled = 1u << 2;
inline constexpr std::uint32_t hidden = 1u << 3;    // created, never shown until shown by the dialog
inline constexpr std::uint32_t border = 1u << 4;
inline constexpr std::uint32_t readOnly = 1u << 5;
inline constexpr std::uint32_t vScroll = 1u << 6;
inline constexpr std::uint32_t hScroll = 1u << 7;
}  // namespace cs

// Style flags of a dialog window.
namespace ds {
inline constexpr std::uint32_t caption = 1u << 0;    // caption bar
inline constexpr std::uint32_t sysMenu = 1u << 1;    // system menu with Close
inline constexpr std::uint32_t modalFrame = 1u << 2;
inline constexpr std::uint32_t minimiseBox = 1u << 3;
inline constexpr std::uint32_t systemModal = 1u << 4;
inline constexpr std::uint32_t visible = 1u << 5;    // a modeless dialog is shown once it exists
}  // namespace ds

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text;  // caption, label or static text; for an icon, nothing
    int x, y, cx, cy;  // dialog units
    std::uint32_t style;
    int icon;  // the icon resource of an Icon control, else 0
    // What a screen reader calls the control where no text on screen names
    // it ("Documents" for a list), else nothing.
    const char* name = nullptr;
    // For a static text: the control it labels, whose name it is, or 0.
    int labels = 0;
    // Whether it labels the whole run of options of that control's kind
    // (radio buttons, check boxes or drop-down lists next to each other in
    // the template), which then form one named group.
    bool labelsRun = false;
};

struct FontTemplate {
    const char* name;
    int pointSize;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int x, y, cx, cy;  // dialog units; the size is that of the area inside the frame
    std::uint32_t style;
    FontTemplate font;
    std::span<const ControlTemplate> controls;
};

// One function per kind of control, so that a template reads like the rows of
// a resource script: text, id, x, y, width, height, then any extra style.
constexpr ControlTemplate pushButton(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::PushButton, id, text, x, y, cx, cy, cs::tabStop | style, 0 };
}
constexpr ControlTemplate defPushButton(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::DefPushButton, id, text, x, y, cx, cy, cs::tabStop | style, 0 };
}
constexpr ControlTemplate autoRadioButton(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::AutoRadioButton, id, text, x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate autoCheckBox(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::AutoCheckBox, id, text, x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate editText(int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::Edit, id, "", x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate listBox(int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::ListBox, id, "", x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate dropDownList(int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::DropDownList, id, "", x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate leftText(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::LeftText, id, text, x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate centredText(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::CentredText, id, text, x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate groupBox(const char* text, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::GroupBox, id, text, x, y, cx, cy, style, 0 };
}
constexpr ControlTemplate icon(int iconId, int id, int x, int y, int cx, int cy, std::uint32_t style = 0)
{
    return { ControlKind::Icon, id, nullptr, x, y, cx, cy, style, iconId };
}

// The control with a name of its own, for a screen reader.
constexpr ControlTemplate named(ControlTemplate c, const char* name)
{
    c.name = name;
    return c;
}
// The static text that labels the control `id` (see ControlTemplate::labels).
constexpr ControlTemplate labelling(ControlTemplate c, int id)
{
    c.labels = id;
    return c;
}
// The static text that names the run of options that holds the control `id`.
constexpr ControlTemplate labellingRun(ControlTemplate c, int id)
{
    c.labels = id;
    c.labelsRun = true;
    return c;
}

// An icon resource: its id and the bytes of its PNG image.
struct IconImage {
    int id;
    std::span<const unsigned char> png;
};

// Everything the windows are built from. The program hands its resources to
// the layer once, before the first dialog is constructed.
struct ResourceSet {
    std::span<const DialogTemplate* const> templates;
    std::span<const IconImage> icons;
};

void useResources(const ResourceSet& resources);
const DialogTemplate* findDialogTemplate(int id);
std::span<const unsigned char> findIconImage(int id);

}  // namespace tavrel::ui
