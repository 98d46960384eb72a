#pragma once

namespace tavrel {

// Dialog templates are laid out in dialog units, which come from the dialog
// font: a horizontal unit is a quarter of its average character width, a
// vertical unit an eighth of its height. The window layer places controls by
// these and tavrel-check measures texts by them, so both round alike.
struct BaseUnits {
    int width;
    int height;
};

// units · base / divisor, rounded to the nearest pixel, halves away from zero.
constexpr int unitsToPixels(int units, int base, int divisor)
{
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

constexpr int horizontalPixels(int units, const BaseUnits& base) { return unitsToPixels(units, base.width, 4); }
constexpr int verticalPixels(int units, const BaseUnits& base) { return unitsToPixels(units, base.height, 8); }

}  // namespace tavrel
