/*
 * Builds and paints one row for a variable and turns its clicks, edits and drags into calls of the
 * actions it was given; it does not change the list itself. The dialog answers by calling
 * setEntry(), which gives the same row a new position and entry. Events of the field and the
 * handle come through eventFilter(), and the hover and focus they leave behind decide, through
 * refresh() and paintEvent(), which controls show and which colours are used.
 */
#include "vevuzevido/views/variable/variable_list_item.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/state/mv_image_asset.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace variable_list_item_detail {

constexpr int kFieldHeight = 28;
constexpr int kPositionWidth = 52;

// The field paints nothing of its own: the row draws its fill.
QLineEdit *nameField(const QString &text, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setFrame(false);
    field->setPlaceholderText(osTr(QStringLiteral("var_enter_hint")));
    field->setFixedHeight(kFieldHeight);
    field->setTextMargins(8, 0, 8, 0);
    const MivoraTheme &theme = MivoraTheme::instance();
    field->setFont(MivoraTheme::textStyle(theme.textColor, 12).font());
    QPalette palette = field->palette();
    // A transparent base lets the rounded fill drawn by paintEvent() show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, theme.textColor);
    palette.setColor(QPalette::PlaceholderText, theme.placeholderColor);
    field->setPalette(palette);
    return field;
}

LabelButton *iconButton(const QString &picture, std::function<void()> action, QWidget *parent)
{
    LabelButtonOptions o;
    o.icon = VariableListItem::picture(picture);
    o.padding = QMargins(4, 4, 4, 4);
    o.radius = 4;
    o.onPressed = std::move(action);
    return new LabelButton(o, parent);
}

// Hidden controls keep their place, so the row does not shift when the pointer enters it.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace variable_list_item_detail

QPixmap VariableListItem::picture(const QString &name)
{
    return QPixmap::fromImage(MvImageAsset::load(name, kIconSize, kIconSize));
}

// The entry must not be null, since its name is read here. The actions are called without a check,
// so each of them must be set: calling an empty std::function throws.
VariableListItem::VariableListItem(int index, int count, LvVariableLinkPtr entry, VariableListItemActions actions,
                                   QWidget *parent)
    : QWidget(parent), index_(index), count_(count), entry_(std::move(entry)), actions_(std::move(actions))
{
    using namespace variable_list_item_detail;
    setFixedHeight(kHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(8, 0, 8, 0);
    row_->setSpacing(4);

    auto *handle = new QLabel(this);
    handle->setPixmap(picture(QStringLiteral("ic_var_drag.png")));
    handle->setCursor(Qt::OpenHandCursor);
    handle->installEventFilter(this);
    keepPlaceWhenHidden(handle);
    handle_ = handle;
    row_->addWidget(handle_);

    position_ = new QLabel(this);
    position_->setFixedWidth(kPositionWidth);
    position_->setFont(MivoraTheme::textStyle(MivoraTheme::instance().titleColor, 12).font());
    row_->addWidget(position_);

    // The class has its own nameField(), which hides the free function despite the using
    // directive, so the call is qualified.
    field_ = variable_list_item_detail::nameField(entry_->variable, this);
    field_->installEventFilter(this);
    row_->addWidget(field_, 1);

    edit_ = iconButton(QStringLiteral("ic_var_edit.png"), [this] { field_->setFocus(Qt::MouseFocusReason); }, this);
    keepPlaceWhenHidden(edit_);
    row_->addWidget(edit_);
    // Both arrows start disabled; setEntry() below swaps in enabled ones where the position allows
    // a move.
    up_ = arrowButton(true, true);
    row_->addWidget(up_);
    down_ = arrowButton(false, true);
    row_->addWidget(down_);
    remove_ = iconButton(QStringLiteral("ic_var_remove.png"), [this] { actions_.remove(index_); }, this);
    row_->addWidget(remove_);
    // The entry parameter was already moved from, so the member is passed; it is copied into the
    // call before setEntry() assigns it back.
    setEntry(index, count, entry_);
}

VariableListItem::~VariableListItem()
{
    // Focus leaving a field that is being destroyed is no edit.
    field_->removeEventFilter(this);
}

LabelButton *VariableListItem::arrowButton(bool up, bool disabled)
{
    const QString name = up ? QStringLiteral("ic_var_up") : QStringLiteral("ic_var_down");
    LabelButtonOptions o;
    o.icon = picture(name + QStringLiteral(".png"));
    o.disabledIcon = picture(name + QStringLiteral("_dis.png"));
    o.disabled = disabled;
    o.padding = QMargins(4, 4, 4, 4);
    o.radius = 4;
    o.disabledColor = Qt::transparent;
    // The index is read when the button is pressed, not when it is made, so a row reused at
    // another position asks for the right move.
    o.onPressed = [this, up] { actions_.reorder(index_, up ? index_ - 1 : index_ + 1); };
    return new LabelButton(o, this);
}

void VariableListItem::setEntry(int index, int count, LvVariableLinkPtr entry)
{
    index_ = index;
    count_ = count;
    entry_ = std::move(entry);
    position_->setText(QStringLiteral("LVAR%1").arg(index_ + 1));
    // A field being edited keeps what the user has typed, even when the list is rebuilt meanwhile.
    if (!field_->hasFocus() && field_->text() != entry_->variable)
        field_->setText(entry_->variable);
    // The buttons are fixed once made: one whose state changed is replaced. The old one may be running its
    // own action, so it goes later.
    const auto replace = [this](LabelButton *&button, bool up, bool disabled) {
        if (button->options().disabled == disabled)
            return;
        LabelButton *next = arrowButton(up, disabled);
        // replaceWidget() returns the old layout item and leaves its deletion to the caller; the
        // old button itself is not deleted by it.
        delete row_->replaceWidget(button, next);
        button->hide();
        button->deleteLater();
        button = next;
    };
    // Of three rows, the first can't go up and the last, index 2 of count 3, can't go down; a
    // single row has both arrows disabled.
    replace(up_, true, index_ == 0);
    replace(down_, false, index_ == count_ - 1);
    refresh();
}

bool VariableListItem::isActive() const
{
    return hovered_ || field_->hasFocus();
}

void VariableListItem::refresh()
{
    // These two follow the pointer alone, while the lighter colours also stay during an edit.
    handle_->setVisible(hovered_);
    edit_->setVisible(hovered_);
    update();
}

bool VariableListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress) {
            // Enter ends the name's edit as leaving the field does; it is no answer to the whole dialog.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Losing the focus sends FocusOut through this same filter, and that branch
                // reports the name.
                field_->clearFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            refresh();
        } else if (event->type() == QEvent::FocusOut) {
            // The name is reported even if the text did not change, so nameEdited must cope with
            // an unchanged name.
            refresh();
            // Switching to another window is no end of the edit; focus comes back to the field.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
                actions_.nameEdited(entry_, field_->text());
        }
    } else if (watched == handle_) {
        // Every kind of event reaches the filter: cast only once the kind is known to be a mouse event.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton)
                break;
            // Once the press is taken, Qt keeps sending the moves to the handle until the release,
            // even when the pointer is outside it.
            dragging_ = true;
            return true;
        case QEvent::MouseMove:
            if (!dragging_)
                break;
            // When a move has made the dialog give this row a new position, the next event reports
            // that new index.
            actions_.dragMoved(index_, static_cast<const QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (!dragging_ || static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton)
                break;
            dragging_ = false;
            // A leave during the drag was ignored, so the hover is read afresh: the pointer may
            // have ended up over another row.
            hovered_ = underMouse();
            refresh();
            return true;
        default:
            break;
        }
    }
    // The base filter lets the event through, so the field still does its own focus and key
    // handling.
    return QWidget::eventFilter(watched, event);
}

void VariableListItem::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    refresh();
    QWidget::enterEvent(event);
}

void VariableListItem::leaveEvent(QEvent *event)
{
    // A drag in progress keeps its handle.
    if (!dragging_) {
        hovered_ = false;
        refresh();
    }
    QWidget::leaveEvent(event);
}

void VariableListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isActive();
    painter.fillRect(rect(), QColor::fromRgba(active ? kActiveBackground : kBackground));
    QPainterPath fill;
    // The fill follows the field's current geometry, so it fits whatever width the layout gives
    // it.
    fill.addRoundedRect(QRectF(field_->geometry()), 4, 4);
    painter.fillPath(fill, QColor::fromRgba(active ? kActiveFieldFill : kFieldFill));
}
