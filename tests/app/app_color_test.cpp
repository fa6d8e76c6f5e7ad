/*
 * Checks the small helpers behind the root view: reading colour texts, the frame's widths, the
 * shipped placeholder pictures and the clipboard copy. The colour tests hold a throwing reader and
 * an optional one to the same inputs, so both must agree on what is valid. The clipboard test
 * needs a running QGuiApplication and overwrites the clipboard's text.
 */
#include "app/utils/app_color.h"
#include "app/utils/app_frame.h"
#include "app/utils/app_images.h"
#include "app/utils/clipboard_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

// Six digits get full alpha, so 3370FF reads as FF3370FF; eight begin with the alpha. An empty
// text is transparent, not an error.
TEST(RootViewColor, ReadsColourTextsWithAndWithoutHashAndAlpha)
{
    const struct {
        const char *text;
        QRgb expected;
    } cases[] = {
        {"#3370FF", 0xFF3370FF}, {"3370FF", 0xFF3370FF}, {"3370ff", 0xFF3370FF}, {"80112233", 0x80112233},
        {"#80112233", 0x80112233}, {"", 0x00000000},    {"00000000", 0x00000000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppColor::colorHex(QString::fromLatin1(c.text)), c.expected) << c.text;
        EXPECT_EQ(AppColor::tryColorHex(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(RootViewColor, TextsThatAreNotHexadecimalFail)
{
    for (const char *text : {"#33 0FF", "zz70FF", "0x3370FF", "+3370FF", "#", "1234567", "#FF3370FF00"}) {
        EXPECT_THROW(AppColor::colorHex(QString::fromLatin1(text)), std::invalid_argument) << text;
        EXPECT_EQ(AppColor::tryColorHex(QString::fromLatin1(text)), std::nullopt) << text;
    }
}

TEST(RootViewFrame, TheHomeColumnIsWhatTheSideBarsLeave)
{
    EXPECT_EQ(AppFrame::mainMinSize, QSize(1250, 700));
    // The side bars take 480 at either width: 1250 - 770 and 1600 - 1120.
    EXPECT_EQ(AppFrame::homeCenterWidth(AppFrame::mainMinSize.width()), 770);
    EXPECT_EQ(AppFrame::homeCenterWidth(1600), 1120);
}

TEST(RootViewFrame, PlaceholderPicturesAreShippedAndPicturesAreAddressedByName)
{
    for (const QString &path : {imagePlaceholder, imageAdPlaceholder, imageErrorPlaceholder})
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    EXPECT_EQ(mipmap(QStringLiteral("empty/placeholder.png")), imagePlaceholder);
}

TEST(RootViewClipboard, AnEmptyTextLeavesTheClipboardAsItWas)
{
    copyClipboard(QStringLiteral("TW-1234"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TW-1234"));
    copyClipboard(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TW-1234"));
}
