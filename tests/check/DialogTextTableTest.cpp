// The checker's table of the dialog font against the font the dialogs really
// use: if the font, its size or the style changes, the table must be measured
// again, or the checker would pass texts that the dialogs cut.
#include "tools/tavrel-check/DialogText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/testing/DialogFont.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/Templates.h"

namespace {

using namespace tavrel;
namespace text = tavrel::check::dialogText;

QFont dialogsFont()
{
    ui::testing::startWindowSystem();
    return ui::testing::dialogFontOf(res::dialogFont);
}

template <class Button>
int contentsLeft(QStyle::SubElement element)
{
    Button button(QStringLiteral("label"));
    button.setFont(dialogsFont());
    button.resize(300, 16);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(element, &option, &button).left();
}

TEST(DialogTextTable, IsTheFontAndStyleTheDialogsUse)
{
    const QFont font = dialogsFont();
    const BaseUnits units = ui::testing::dialogUnitsOf(font);
    EXPECT_EQ(units.width, text::averageWidth);
    EXPECT_EQ(units.height, text::unitHeight);
    EXPECT_EQ(QFontMetrics(font).lineSpacing(), text::lineSpacing);
    // The label of a radio button or check box starts after its mark.
    EXPECT_EQ(contentsLeft<QRadioButton>(QStyle::SE_RadioButtonContents), text::markWidth);
    EXPECT_LE(contentsLeft<QCheckBox>(QStyle::SE_CheckBoxContents), text::markWidth);

    const QFontMetricsF metrics(font);
    for (int c = 32; c < 256; ++c) {
        if (c >= 127 && c < 160)
            continue;
        const int advance = static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar(c))));
        EXPECT_EQ(text::textWidth(std::string(1, static_cast<char>(c))), advance) << "character " << c;
    }
}

// Rounding each character up keeps whole lines at least as wide as the font
// draws them, so a label the checker passes is never cut.
TEST(DialogTextTable, NoLineOfTheSampleProductIsWiderThanTheTableSays)
{
    const QFontMetrics metrics(dialogsFont());
    int lines = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVREL_SOURCE_DIR "/data")) {
        if (entry.path().extension() != ".bld")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ++lines;
            EXPECT_GE(text::textWidth(line), metrics.horizontalAdvance(QString::fromLatin1(line.c_str())))
                << entry.path() << ": " << line;
        }
    }
    EXPECT_GT(lines, 0);
}

}  // namespace
