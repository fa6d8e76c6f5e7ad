#include "vevuzevido/views/tabs/tab_bar_kit.h"

#include "design/bn_palette.h"
#include "vevuzevido/state/mivora_theme.h"
#include "ostrel/locale_marks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tab_bar_kit {

void setStyle(QLabel *label, const BNTextStyle &style)
{
    label->setFont(style.font());
    BNPalette::setTextColor(label, style.color);
}

QLabel *label(const QString &text, const BNTextStyle &style, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    setStyle(result, style);
    return result;
}

QString tooltip(const QString &text, const QString &shortcut, const QString &description)
{
    QString first = text;
    if (!shortcut.isEmpty())
        first = LocaleMarks::editor().bracketed(first, shortcut);
    return description.isEmpty() ? first : first + QLatin1Char('\n') + description;
}

void paintGround(QPainter &painter, const QRect &rect, Qt::Edge divider)
{
    painter.fillRect(rect, Qt::white);
    const QColor line = MivoraTheme::instance().dividerColor;
    switch (divider) {
    case Qt::TopEdge:
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), line);
        break;
    case Qt::BottomEdge:
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
        break;
    case Qt::LeftEdge:
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), line);
        break;
    case Qt::RightEdge:
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), line);
        break;
    }
}

ButtonSlot::ButtonSlot(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
}

// Whether a button made from `b` would look and act as `a` does: the bars' actions follow the state
// shown, so the same state means the same action.
bool sameButton(const LabelButtonOptions &a, const LabelButtonOptions &b)
{
    return !a.child && !b.child && a.disabled == b.disabled && a.selected == b.selected && a.text == b.text &&
           a.tooltip == b.tooltip && a.margin == b.margin;
}

void ButtonSlot::set(const LabelButtonOptions &options)
{
    // Most notifications (a zoom, a drag) change nothing a bar button shows.
    if (button_ && sameButton(button_->options(), options))
        return;
    if (button_) {
        button_->hide();
        button_->deleteLater(); // it may be the button whose press led here
    }
    button_ = new LabelButton(options, this);
    layout()->addWidget(button_);
    button_->show();
}

} // namespace tab_bar_kit
