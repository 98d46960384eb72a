#pragma once

#include <functional>
#include <string>

namespace tavrel::ui::testing {
class Turn;
}

namespace tavrel::test {

// A picture taken headless is compared with the one committed as
// docs/screenshots/<name>.png. The new picture is always written to the
// build tree (tests/screenshots/<name>.png); with TAVREL_UPDATE_SCREENSHOTS
// set it replaces the committed one instead of being compared with it.
void shoot(const ui::testing::Turn& turn, const std::string& name);

// A user's turn at a window: `before` sets it up, the picture `name` is
// taken, and `close` leaves it.
using TurnAction = std::function<void(ui::testing::Turn&)>;
TurnAction shootBetween(TurnAction before, std::string name, TurnAction close);

// The same for a picture that `save` writes as a PNG file to the path it is given.
void shoot(const std::string& name, const std::function<bool(const std::string& path)>& save);

// How far two pictures may differ and still count as the same: the
// offscreen platform draws the same pixels from the same fonts, so this
// only allows for a stray edge pixel of anti-aliasing.
struct PictureTolerance {
    int channel = 16;              // a pixel differs when a channel differs by more
    double differingShare = 0.001;  // the share of differing pixels allowed
};

// Empty when the two PNG files show the same picture within the tolerance;
// otherwise why not, naming the committed file.
std::string pictureDifference(const std::string& committed, const std::string& taken,
                              PictureTolerance tolerance = {});

}  // namespace tavrel::test
