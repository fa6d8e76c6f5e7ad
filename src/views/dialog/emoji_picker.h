// The emoji pop-up of text fields that take free text (feedback and its replies): recently used emoji
// first, then a fixed set, in a grid; a choice is written into the field's text controller.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class BNTextController;

class EmojiPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 240;
    static constexpr int kColumns = 9;
    static constexpr int kEmojiPixels = 20;
    static constexpr int kRecentLimit = 36;

    EmojiPicker(BNTextController *text, std::function<void()> onChanged, QWidget *parent = nullptr);

    // Installs the picker as the dialog registry's emoji page.
    static void installPage();

    // Newest first, without repeats, at most kRecentLimit.
    static QStringList recent();
    // Every emoji the picker offers after the recent ones.
    static const QStringList &all();

    // The text controller carries no cursor, so a choice lands at the end of the text.
    void choose(const QString &emoji);
    // Removes the last character as the user sees it: a whole emoji, never half of one.
    void backspace();

private:
    BNTextController *text_;
    std::function<void()> onChanged_;
};
