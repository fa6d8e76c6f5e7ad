/*
 * Builds a scrollable column of fixed-height rows from the given list and sizes itself by their
 * number. The constructor fills rows_ first and asks sizeHint() last, because the height comes
 * from that count. The widget keeps no result of its own: a row's click handler passes its entry
 * to dismissClassificationChoiceDialog.
 */
#include "views/dialog/classification_choice_dialog.h"

#include "design/bn_click.h"
#include "design/bn_icons.h"
#include "views/dialog/dialog_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace {

constexpr int kCheckSide = 14;

} // namespace

ClassificationChoiceDialog::ClassificationChoiceDialog(const ClassificationBean &current,
                                                       const QList<ClassificationBean> &list, QWidget *parent)
    : QWidget(parent), scroll_(new QScrollArea(this))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const ClassificationBean &bean : list) {
        // The match goes by id alone; when no entry has the current id, no row is checked and all
        // of them can be clicked.
        const bool chosen = bean.id == current.id;
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 0, 12, 0);
        auto *name = new QLabel(bean.name);
        name->setObjectName(QStringLiteral("name"));
        layout->addWidget(name, 1);
        if (chosen) {
            auto *check = new QLabel;
            check->setObjectName(QStringLiteral("check"));
            check->setPixmap(BNIcons::checkMark(kCheckSide));
            layout->addWidget(check);
        }
        // The current category stays chosen: a click on it leaves the list open.
        auto *click = new BNClick(row, chosen ? std::function<void()>() : [bean] {
            // The handler owns a copy of the bean, since the caller's list may be gone by the time
            // of the click.
            dismissClassificationChoiceDialog(bean);
        });
        click->setFixedHeight(kRowHeight);
        column->addWidget(click);
        rows_.append(click);
    }
    // Takes the spare height when the content is stretched to the viewport, so the rows stay
    // together at the top.
    column->addStretch(1);
    // The list sits on the pop-up's white card.
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    content->setAutoFillBackground(true);
    scroll_->viewport()->setPalette(white);
    scroll_->setWidget(content);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    setFixedSize(sizeHint());
}

QSize ClassificationChoiceDialog::sizeHint() const
{
    // Three rows give 96, an empty list still gets one row's height of 32, and ten rows (320) are
    // cut to 240 and scroll.
    return {kMaxWidth, std::clamp(int(rows_.size()) * kRowHeight, kRowHeight, kMaxHeight)};
}
