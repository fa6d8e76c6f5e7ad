/*
 * Builds a fixed-size grid of emoji buttons and edits the text of the controller it is given. The
 * constructor merges the stored recent list with the fixed set, dropping repeats, and ties each
 * button to choose() and the erase button to backspace(). Both write the whole new text through
 * the controller and then call onChanged_. The stored list is read for the grid only while it is
 * built, so a new order shows in the next picker.
 */
#include "views/dialog/emoji_picker.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/setting_write.h"
#include "design/bn_text_controller.h"
#include "views/dialog/dialog_pages.h"

#include <QFont>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char *recentKey = "emoji_recent";

QStringList fixedSet()
{
    QStringList emoji;
    for (char32_t face = 0x1F600; face <= 0x1F64F; ++face) // the emoticons block, faces and gestures
        emoji << QString::fromUcs4(&face, 1);
    for (const char32_t more : {0x1F44D, 0x1F44E, 0x1F44F, 0x1F44C, 0x1F4AA, 0x1F91D, 0x1F440, 0x1F4AF, 0x1F525,
                                0x1F389, 0x1F381, 0x1F4A1, 0x1F4E6, 0x1F5A8, 0x2B50, 0x2705, 0x274C, 0x2757,
                                0x2753, 0x1F494, 0x1F49B, 0x1F49A, 0x1F499, 0x1F49C})
        emoji << QString::fromUcs4(&more, 1);
    // Two code points, so the loops above cannot add it: U+FE0F asks for the emoji form of a heart
    // that may otherwise show as plain text.
    emoji << QStringLiteral("\u2764\uFE0F");
    return emoji;
}

QToolButton *emojiButton(const QString &emoji, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(emoji);
    QFont font = button->font();
    font.setPixelSize(EmojiPicker::kEmojiPixels);
    button->setFont(font);
    button->setAutoRaise(true);
    // Nine cells of 34, eight gaps of 2 and margins of 4 on both sides take 330 of kWidth's 360,
    // which leaves room for the vertical scroll bar.
    button->setFixedSize(34, 30);
    // A click leaves the keyboard focus where it was, such as in the text field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

EmojiPicker::EmojiPicker(BNTextController *text, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent), text_(text), onChanged_(std::move(onChanged))
{
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("emojiPicker"));
    setStyleSheet(QStringLiteral("#emojiPicker { background: white; border: 1px solid #E5E5E5; border-radius: 6px; }"));

    auto *grid = new QWidget;
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(4, 4, 4, 4);
    cells->setSpacing(2);
    QStringList shown = recent();
    for (const QString &emoji : all())
        if (!shown.contains(emoji))
            shown << emoji;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        auto *button = emojiButton(shown[index], grid);
        connect(button, &QToolButton::clicked, this, [this, emoji = shown[index]] { choose(emoji); });
        cells->addWidget(button, int(index / kColumns), int(index % kColumns));
    }

    auto *scroll = new QScrollArea;
    // The grid is filled first because the scroll area takes its size here. The call also turns on
    // the grid's background fill, so switching that off has to come later.
    scroll->setWidget(grid);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false); // the picker's white shows through
    grid->setAutoFillBackground(false);

    auto *erase = new QToolButton;
    erase->setObjectName(QStringLiteral("emojiBackspace"));
    erase->setText(QStringLiteral("\u232B"));
    erase->setAutoRaise(true);
    erase->setFocusPolicy(Qt::NoFocus);
    connect(erase, &QToolButton::clicked, this, &EmojiPicker::backspace);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    layout->addWidget(erase, 0, Qt::AlignRight);
}

void EmojiPicker::installPage()
{
    dialogPages().emoji = [](BNTextController *text, std::function<void()> onChanged) {
        return new EmojiPicker(text, std::move(onChanged));
    };
}

QStringList EmojiPicker::recent()
{
    return CacheHelper::getStringList(QString::fromLatin1(recentKey)).value_or(QStringList()).mid(0, kRecentLimit);
}

const QStringList &EmojiPicker::all()
{
    static const QStringList set = fixedSet();
    return set;
}

void EmojiPicker::choose(const QString &emoji)
{
    // With A, B, C stored, choosing C stores C, A, B. This happens before the controller is
    // tested, so a null controller still records the choice.
    QStringList used = recent();
    used.removeAll(emoji);
    used.prepend(emoji);
    SettingWrite::logged(CacheHelper::setStringList(QString::fromLatin1(recentKey), used.mid(0, kRecentLimit)),
                         "the recently used emoji");
    if (!text_)
        return;
    text_->setText(text_->text() + emoji);
    if (onChanged_)
        onChanged_();
}

void EmojiPicker::backspace()
{
    if (!text_ || text_->text().isEmpty())
        return;
    const QString current = text_->text();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, current);
    graphemes.toEnd();
    // For "a" followed by the red heart the text has 3 UTF-16 units and the last boundary is 1, so
    // "a" remains. The finder gives -1 when there is no earlier boundary, which the clamp turns
    // into 0.
    const qsizetype last = graphemes.toPreviousBoundary();
    text_->setText(current.left(std::max<qsizetype>(0, last)));
    if (onChanged_)
        onChanged_();
}
