/*
 * Drives the emoji picker against a text controller and checks the list of recent choices it
 * keeps. One test opens it as a dialog page below an anchor and works through clicks; the other
 * builds pickers directly and calls them. The recent list is cached outside the picker, so setup
 * has to clear it before a test counts on its contents.
 */
#include "dialog_fixture.h"

#include "design/bn_text_controller.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/emoji_picker.h"

#include <QSet>
#include <QToolButton>

#include <algorithm>

class EmojiPickerTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        EXPECT_TRUE(CacheHelper::remove(QStringLiteral("emoji_recent")));
        EmojiPicker::installPage();
    }
    void TearDown() override
    {
        // The page registry is shared, so the entry made in setup is emptied again before the base
        // fixture goes down.
        dialogPages().emoji = {};
        DialogFixture::TearDown();
    }
};

TEST_F(EmojiPickerTest, OpensBelowItsAnchorAndWritesEachChoiceIntoTheText)
{
    auto *anchor = new QToolButton(host.get());
    anchor->move(40, 40);
    anchor->show();
    BNTextController text(QStringLiteral("Hi "));
    int changes = 0;
    bool dismissed = false;
    showEmojiDialog(anchor, &text, [&] { ++changes; }, [&] { dismissed = true; });
    settle();

    auto *picker = host->findChild<EmojiPicker *>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->size(), QSize(EmojiPicker::kWidth, EmojiPicker::kHeight));
    // The anchor is a child of the host, so its geometry is already in host coordinates; the
    // picker's origin has to be mapped there before the two compare.
    EXPECT_GE(picker->mapTo(host.get(), QPoint()).y(), anchor->geometry().bottom());

    const QString smile = EmojiPicker::all().first();
    auto buttons = picker->findChildren<QToolButton *>();
    auto first = std::find_if(buttons.begin(), buttons.end(), [&](QToolButton *b) { return b->text() == smile; });
    ASSERT_NE(first, buttons.end());
    click(*first);
    EXPECT_EQ(text.text(), QStringLiteral("Hi ") + smile);
    EXPECT_EQ(changes, 1);

    // An emoji outside the basic plane is two UTF-16 units; the backspace takes both, then a letter.
    click(picker->findChild<QToolButton *>(QStringLiteral("emojiBackspace")));
    EXPECT_EQ(text.text(), QStringLiteral("Hi "));
    text.setText(QStringLiteral("ok\u2764\uFE0F"));
    picker->backspace();
    EXPECT_EQ(text.text(), QStringLiteral("ok"));
    // One choice and two backspaces make three; setText on the controller does not run the
    // picker's change callback.
    EXPECT_EQ(changes, 3);

    overlays().dismiss();
    settle();
    EXPECT_TRUE(dismissed);
}

TEST_F(EmojiPickerTest, RecentEmojiComeFirstNewestFirstWithoutRepeatsAndAtMostThirtySix)
{
    BNTextController text;
    EmojiPicker picker(&text, {});
    const QStringList &all = EmojiPicker::all();
    ASSERT_GT(all.size(), EmojiPicker::kRecentLimit + 1);
    picker.choose(all[0]);
    picker.choose(all[1]);
    picker.choose(all[0]);
    EXPECT_EQ(EmojiPicker::recent(), (QStringList{all[0], all[1]}));

    // The bound is inclusive, so one emoji more than the limit is chosen: with 36, indexes 0 to
    // 36, which pushes out all[0] and leaves all[36] in front.
    for (int index = 0; index <= EmojiPicker::kRecentLimit; ++index)
        picker.choose(all[index]);
    EXPECT_EQ(EmojiPicker::recent().size(), EmojiPicker::kRecentLimit);
    EXPECT_EQ(EmojiPicker::recent().first(), all[EmojiPicker::kRecentLimit]);

    // A new picker shows the recent ones first and every emoji once.
    EmojiPicker reopened(&text, {});
    QStringList shown;
    // Named buttons such as emojiBackspace are controls, so only the unnamed ones count as emoji.
    for (auto *button : reopened.findChildren<QToolButton *>())
        if (button->objectName().isEmpty())
            shown << button->text();
    EXPECT_EQ(shown.mid(0, EmojiPicker::kRecentLimit), EmojiPicker::recent());
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_EQ(shown.size(), all.size());
}
