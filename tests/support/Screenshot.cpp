/*
 * Compares a freshly taken PNG with a committed one and reports the result through GoogleTest. The
 * caller supplies a function that writes the picture to a path in the build tree; both files are
 * then decoded to RGBA and counted pixel by pixel against the tolerance. The overload for a
 * scripted turn only wraps that turn's own saving function, and shootBetween packs set-up, picture
 * and leaving into one action. When the update variable is set, the new file is copied over the
 * committed one and no comparison takes place.
 */
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/ui/testing/ScriptedUser.h"

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> rgba;
};

// libpng's simplified reader gives every PNG as 8-bit RGBA, whatever its own format.
std::optional<Picture> readPicture(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format as well as the dimensions, so the format has to be set
    // before the buffer is sized.
    Picture picture{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means rows without padding, which is how the comparison indexes the
    // buffer.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

}  // namespace

std::string pictureDifference(const std::string& committed, const std::string& taken, PictureTolerance tolerance)
{
    const std::optional<Picture> want = readPicture(committed);
    if (!want)
        return committed + " cannot be read as a PNG";
    const std::optional<Picture> got = readPicture(taken);
    if (!got)
        return taken + " cannot be read as a PNG";
    std::ostringstream why;
    // Past this check both buffers have the same length, so one index serves for both.
    if (want->width != got->width || want->height != got->height) {
        why << committed << " is " << want->width << "x" << want->height << ", the new picture " << got->width << "x"
            << got->height;
        return why.str();
    }
    std::size_t differing = 0;
    // Each step of 4 is one pixel; the break counts it once however many of its channels differ.
    for (std::size_t i = 0; i < want->rgba.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int{want->rgba[i + c]} - int{got->rgba[i + c]}) > tolerance.channel) {
                ++differing;
                break;
            }
    // With the default share of 0.001, a picture of 1000x800 may have 800 differing pixels; 801
    // fail.
    const double share = static_cast<double>(differing) / (want->width * want->height);
    if (share <= tolerance.differingShare)
        return {};
    why << committed << ": " << differing << " of " << want->width * want->height << " pixels (" << share * 100
        << "%) differ by more than " << tolerance.channel << " in a channel";
    return why.str();
}

void shoot(const std::string& name, const std::function<bool(const std::string& path)>& save)
{
    const fs::path built = fs::path(TAVREL_BINARY_DIR) / "tests" / "screenshots" / (name + ".png");
    const fs::path committed = fs::path(TAVREL_SOURCE_DIR) / "docs" / "screenshots" / (name + ".png");
    fs::create_directories(built.parent_path());
    // A failed save returns from here, before the committed picture could be overwritten.
    ASSERT_TRUE(save(built.string())) << built;
    if (std::getenv("TAVREL_UPDATE_SCREENSHOTS")) {
        fs::copy_file(built, committed, fs::copy_options::overwrite_existing);
        return;
    }
    const std::string difference = pictureDifference(committed.string(), built.string());
    EXPECT_TRUE(difference.empty()) << difference << "; the new picture is " << built.string()
                                    << " (TAVREL_UPDATE_SCREENSHOTS=1 makes it the committed one)";
}

void shoot(const ui::testing::Turn& turn, const std::string& name)
{
    shoot(name, [&turn](const std::string& path) { return turn.saveScreenshot(path); });
}

TurnAction shootBetween(TurnAction before, std::string name, TurnAction close)
{
    // A failed picture ends only shoot, so `close` still runs and the window is left.
    return [before = std::move(before), name = std::move(name), close = std::move(close)](ui::testing::Turn& t) {
        before(t);
        shoot(t, name);
        close(t);
    };
}

}  // namespace tavrel::test
