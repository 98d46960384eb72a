// Icons are read from their PNG bytes without Qt's image reader: each kind
// of PNG must come out as Qt itself reads it, and bytes that are no PNG give
// no icon rather than a broken one.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/testing/ScriptedUser.h"

namespace tavrel::ui {
namespace {

std::vector<unsigned char> pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return { bytes.begin(), bytes.end() };
}

// A picture with every channel in play: a gradient, a transparent corner and
// a half-transparent band, which a reader that premultiplies or swaps red
// and blue gets wrong.
QImage testPicture(QImage::Format format)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(40 * x, 250 - 50 * y, 30 + 20 * x, y == 2 ? 128 : 255));
    }
    image.setPixelColor(0, 0, QColor(10, 20, 30, 0));
    return image.convertToFormat(format);
}

// Makes these icons the program's for the test, and none after it.
class IconsInUse {
public:
    explicit IconsInUse(std::vector<IconImage> icons) : icons_(std::move(icons)) { useResources({ {}, icons_ }); }
    ~IconsInUse() { useResources({}); }

private:
    std::vector<IconImage> icons_;
};

TEST(IconImage, EveryKindOfPngReadsAsQtReadsIt)
{
    testing::startWindowSystem();
    const QImage::Format formats[] = { QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGB888,
                                       QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_Mono,
                                       QImage::Format_RGBA64 };
    for (QImage::Format format : formats) {
        SCOPED_TRACE(static_cast<int>(format));
        const QImage picture = format == QImage::Format_Indexed8 || format == QImage::Format_Mono
                                   ? testPicture(QImage::Format_ARGB32).convertToFormat(format, Qt::ThresholdDither)
                                   : testPicture(format);
        const std::vector<unsigned char> png = pngOf(picture);
        IconsInUse icons({ { 7, png } });
        QImage expected;
        ASSERT_TRUE(expected.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        // Through a pixmap, as an icon is drawn: it keeps its pixels
        // premultiplied.
        expected = QPixmap::fromImage(expected).toImage().convertToFormat(QImage::Format_ARGB32);

        const testing::Pixels read = testing::iconPixels(7);
        ASSERT_EQ(read.width, expected.width());
        ASSERT_EQ(read.height, expected.height());
        for (int y = 0; y < read.height; ++y) {
            for (int x = 0; x < read.width; ++x)
                EXPECT_EQ(read.at(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST(IconImage, BytesThatAreNoWholePngGiveNoIcon)
{
    testing::startWindowSystem();
    const std::vector<unsigned char> whole = pngOf(testPicture(QImage::Format_ARGB32));
    const std::vector<unsigned char> cases[] = {
        {},
        { 'G', 'I', 'F', '8', '9', 'a', 0, 0 },
        std::vector<unsigned char>(whole.begin(), whole.begin() + 40),     // cut in its header
        std::vector<unsigned char>(whole.begin(), whole.end() - 30),       // cut in its pixels
    };
    for (const std::vector<unsigned char>& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        IconsInUse icons({ { 7, bytes } });
        EXPECT_EQ(testing::iconPixels(7).width, 0);
    }
    IconsInUse none({});
    EXPECT_EQ(testing::iconPixels(7).width, 0);
}

}  // namespace
}  // namespace tavrel::ui
