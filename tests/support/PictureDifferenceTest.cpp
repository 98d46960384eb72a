// The screenshot tests' comparison: what counts as the same picture.
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace tavrel::test {
namespace {

// Draws small PNG pictures into a scratch folder and checks what pictureDifference says about
// pairs of them. An empty answer means the pictures count as the same; otherwise the text tells
// what differs. Both tolerances are tested from each side: a channel may be off by 16 but not 17,
// and 10 pixels may differ more than that but not 11.
constexpr int side = 100;  // 10,000 pixels: the tolerance allows 10 that differ

// A grey picture of side x side pixels, changed by `change` (x, y, RGBA bytes).
std::string writePicture(const ScratchFolder& folder, const std::string& name,
                         const std::function<void(int, int, std::uint8_t*)>& change = {}, int width = side)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * side * 4), 192);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes to a pixel, row after row: x 3, y 2 at width 100 starts at byte (2 * 100
            // + 3) * 4 = 812. The step is width and not side, as one picture is 101 wide.
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            // Made opaque before change runs, so that a change can lower the alpha again.
            pixel[3] = 255;
            if (change)
                change(x, y, pixel);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = side;
    image.format = PNG_FORMAT_RGBA;
    const std::string path = (folder.path() / name).string();
    // The zero row stride lets libpng work out the row length from width and format, which suits
    // rows without padding.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) << path;
    return path;
}

// The first `count` pixels of the top rows turned black.
std::function<void(int, int, std::uint8_t*)> blackPixels(int count)
{
    // Counts along the rows, so 11 blackens x 0 to 10 of the top row. Going from 192 to 0 is far
    // beyond the tolerance of 16, so every blackened pixel counts as different.
    return [count](int x, int y, std::uint8_t* p) {
        if (y * side + x < count)
            p[0] = p[1] = p[2] = 0;
    };
}

TEST(PictureDifference, AllowsOnlyFaintOrFewDifferingPixels)
{
    const ScratchFolder folder("pictures");
    const std::string committed = writePicture(folder, "committed.png");
    struct Row {
        const char* name;
        std::function<void(int, int, std::uint8_t*)> change;
        bool same;
    };
    // Red goes from 192 to 208 in the second row and to 209 in the third; there all 10,000 pixels
    // are over the limit.
    const Row rows[] = {
        {"the same pixels", {}, true},
        {"every pixel 16 redder", [](int, int, std::uint8_t* p) { p[0] += 16; }, true},
        {"every pixel 17 redder", [](int, int, std::uint8_t* p) { p[0] += 17; }, false},
        {"every pixel half transparent", [](int, int, std::uint8_t* p) { p[3] = 128; }, false},
        {"10 black pixels", blackPixels(10), true},
        {"11 black pixels", blackPixels(11), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // taken.png is written anew for each row, while the committed picture stays the same
        // throughout.
        const std::string difference = pictureDifference(committed, writePicture(folder, "taken.png", row.change));
        EXPECT_EQ(difference.empty(), row.same) << difference;
    }
}

TEST(PictureDifference, SaysWhatDiffersAndNamesTheCommittedPicture)
{
    const ScratchFolder folder("pictures-told");
    const std::string committed = writePicture(folder, "committed.png");
    EXPECT_EQ(pictureDifference(committed, writePicture(folder, "black.png", blackPixels(50))),
              committed + ": 50 of 10000 pixels (0.5%) differ by more than 16 in a channel");
    EXPECT_EQ(pictureDifference(committed, writePicture(folder, "wide.png", {}, side + 1)),
              committed + " is 100x100, the new picture 101x100");
    // A file that is absent and one that is no PNG give the same message, which names the
    // unreadable file whether it comes first or second.
    const std::string missing = (folder.path() / "missing.png").string();
    EXPECT_EQ(pictureDifference(missing, committed), missing + " cannot be read as a PNG");
    EXPECT_EQ(pictureDifference(committed, folder.write("text.png", "not a picture")),
              (folder.path() / "text.png").string() + " cannot be read as a PNG");
}

}  // namespace
}  // namespace tavrel::test
