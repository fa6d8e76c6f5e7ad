/*
 * Shows the user's materials as a grid of tiles in which they can be added, selected and deleted.
 * The dialog keeps no selection of its own: clicks go to the logic object, whose updateUI signal
 * makes the dialog rebuild both header and grid from the logic's state. The header has two forms,
 * a link to select everything while nothing is selected, and a check box, counter and delete
 * button otherwise. The result travels through the dialog helper, where show() opens under a tag
 * and dismiss() answers under the same one.
 */
#include "views/template/new_template/material_manager/material_manager_dialog.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "design/bn_button.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_network_image.h"
#include "design/bn_palette.h"
#include "design/bn_retire.h"
#include "views/template/new_template/material_manager/material_manager_logic.h"
#include "app/utils/locale_util.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 24;
constexpr int kScrollBarRoom = 12;
constexpr int kTileRadius = 8;
constexpr int kPictureInset = 10;
constexpr int kCheckArea = 30;
constexpr int kCheckSide = 16;
constexpr QRgb kTileColor = 0xFFF5F6F7;
constexpr QRgb kTextColor = 0xFF333333;
constexpr QRgb kLinkColor = 0xFF3370FF;

QPixmap picture(const char *name)
{
    return QPixmap(QStringLiteral(":/assets/images/") + QLatin1String(name));
}

// One cell of the grid: the add tile, or a material with its check box in the top left corner.
class MaterialManagerGridItem : public QWidget {
public:
    MaterialManagerGridItem(const IconBean &member, MaterialManagerLogic *logic, QWidget *parent)
        : QWidget(parent), member_(member), logic_(logic)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        if (!MaterialManagerState::isAddTile(member_)) {
            BNNetworkImageOptions options;
            options.alignment = Qt::AlignCenter;
            image_ = new BNNetworkImage(member_.icon, options, this);
            // The picture covers most of the tile, so it must let the mouse through for the tile
            // itself to receive the clicks.
            image_->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The same inset applies on all four sides: a tile 100 pixels wide gives its picture the
        // 80 pixels from 10 to 90.
        if (image_)
            image_->setGeometry(rect().adjusted(kPictureInset, kPictureInset, -kPictureInset, -kPictureInset));
    }
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press dragged off the tile and released outside does nothing, which lets the user
        // change their mind.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // The click may rebuild the grid and delete this tile, so nothing of it is touched afterwards.
        MaterialManagerLogic *logic = logic_;
        const IconBean member = member_;
        if (MaterialManagerState::isAddTile(member))
            (void)logic->onAddMaterial();
        else if (logic->state().isSelected(member))
            logic->onRemoveSelection(member);
        else
            logic->onAddSelection(member);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
        painter.fillPath(tile, QColor::fromRgba(kTileColor));
        // The add tile ends here, so it never shows a check box; its icon is scaled into 32 by 32
        // pixels with its proportions kept.
        if (MaterialManagerState::isAddTile(member_)) {
            const QPixmap add = picture("ic_material_manager_add.png");
            QRect target(QPoint(0, 0), add.size().scaled(QSize(32, 32), Qt::KeepAspectRatio));
            target.moveCenter(rect().center());
            painter.drawPixmap(target, add);
            return;
        }
        // Selection is asked of the logic at each paint and outranks hovering, so a selected tile
        // looks the same with the pointer on it.
        const char *check = logic_->state().isSelected(member_) ? "check_square_s.png"
                            : hovered_                          ? "check_square_hover.png"
                                                                : "check_square_n.png";
        // Centres the 16 pixel box in the 30 pixel corner area: (30 - 16) / 2 puts it 7 pixels
        // from the left and top edges.
        const int offset = (kCheckArea - kCheckSide) / 2;
        painter.drawPixmap(QRect(offset, offset, kCheckSide, kCheckSide), picture(check));
    }

private:
    void setHovered(bool hovered)
    {
        hovered_ = hovered;
        update();
    }

    IconBean member_;
    MaterialManagerLogic *logic_;
    BNNetworkImage *image_ = nullptr;
    bool hovered_ = false;
};

// The button is created without a parent; the header's layout gives it one when it is added.
BNButton *textButton(const QString &caption, QRgb color, std::function<void()> onTap)
{
    BNButtonOptions options;
    options.text = caption;
    options.textStyle = BNTextStyle{QColor::fromRgba(color), 14, 400, std::nullopt};
    options.hoverColor = Qt::transparent;
    options.pressedColor = Qt::transparent;
    options.cursor = Qt::PointingHandCursor;
    options.onTap = std::move(onTap);
    return new BNButton(options);
}

} // namespace

MaterialManagerDialog::MaterialManagerDialog(ServiceLocator &locator, const QList<IconBean> &members, QWidget *parent)
    : QWidget(parent), logic_(new MaterialManagerLogic(members, this)), locator_(locator)
{
    // The dialog owns its controller, so a newer dialog taking the registry entry never pulls it away.
    locator_.put(logic_);
    // The size must stay fixed, because rebuild() derives the side of a tile from kSize and not
    // from the actual width.
    setFixedSize(kSize);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MaterialManagerLogic *logic = logic_;
    column->addWidget(new BNDialogTitleBar(LocaleTextUtil::text("dialog_material_title"), [logic] { logic->onCloseDialog(); }));

    header_ = new QWidget;
    header_->setFixedHeight(kHeaderHeight);
    headerRow_ = new QHBoxLayout(header_);
    headerRow_->setContentsMargins(kPadding, 0, kPadding, 0);
    headerRow_->setSpacing(8);
    column->addWidget(header_);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_ = new QWidget;
    // The grid stands on the dialog's white card, not on the scroll area's window colour.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->setPalette(white);
    grid_->setPalette(white);
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(kPadding, 0, kPadding, kPadding);
    gridLayout_->setSpacing(kSpacing);
    // Keeps a few tiles packed in the top left corner instead of spreading them over the whole
    // area.
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(grid_);
    column->addWidget(scroll, 1);

    // The first rebuild has to come after the header row and the grid layout exist, since it
    // empties and fills both. Later ones come through the signal.
    connect(logic_, &MaterialManagerLogic::updateUI, this, &MaterialManagerDialog::rebuild);
    rebuild();
}

MaterialManagerDialog::~MaterialManagerDialog()
{
    // The entry is removed only if it is still this dialog's controller; if a newer dialog has
    // registered its own, that one stays. The comparison is valid because logic_ is a child object
    // and is destroyed only after this body has run.
    if (locator_.find<MaterialManagerLogic>() == logic_)
        locator_.remove<MaterialManagerLogic>();
}

QFuture<std::optional<QList<IconBean>>> MaterialManagerDialog::show(ServiceLocator &locator,
                                                                   const QList<IconBean> &members)
{
    return BNDialogHelper::showCenterDialog(new MaterialManagerDialog(locator, members), false, QLatin1String(tag))
        .then([](const QVariant &answer) -> std::optional<QList<IconBean>> {
            // Tells closing without an answer from answering with nothing left: the first gives
            // nullopt, while an empty list passes the check and is returned as a list.
            if (answer.metaType() != QMetaType::fromType<QList<IconBean>>())
                return std::nullopt;
            return answer.value<QList<IconBean>>();
        });
}

bool MaterialManagerDialog::dismiss(const QList<IconBean> &materials)
{
    // The tag has to match the one used in show(), as it is what names the dialog to close.
    return BNDialogHelper::dismiss(QVariant::fromValue(materials), QLatin1String(tag));
}

// The tiles come in the order rebuild() added them, which is the order of the state's materials.
QList<QWidget *> MaterialManagerDialog::tiles() const
{
    QList<QWidget *> found;
    for (int i = 0; i < gridLayout_->count(); ++i)
        found << gridLayout_->itemAt(i)->widget();
    return found;
}

void MaterialManagerDialog::rebuildHeader()
{
    // Deleting a layout item does not delete its widget, so each widget is dealt with separately.
    // It goes to BNRetire instead of being deleted on the spot, because this code can be running
    // inside the click handler of one of these very buttons.
    while (QLayoutItem *item = headerRow_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            BNRetire::later(widget);
        }
        delete item;
    }
    const MaterialManagerState &state = logic_->state();
    MaterialManagerLogic *logic = logic_;
    // Cleared before the early return, so the text is empty whenever no counter is shown.
    counterText_.clear();
    if (state.selectedIds.isEmpty()) {
        allLink_ = textButton(LocaleUtil::marks().bracketed(LocaleTextUtil::text("generic_all"), QString::number(state.materialCount())),
                              kLinkColor, [logic] { logic->onAllSelection(); });
        headerRow_->addWidget(allLink_);
        headerRow_->addStretch(1);
        return;
    }
    BNButtonOptions check;
    // At least one material is selected by this point, so only "all" and "some" need a picture.
    // The click calls the same onAllSelection as the link in the other form of the header.
    check.icon = picture(state.allSelected() ? "check_square_s.png" : "check_square_some.png");
    check.iconSize = QSize(15, 15);
    check.hoverColor = Qt::transparent;
    check.pressedColor = Qt::transparent;
    check.cursor = Qt::PointingHandCursor;
    check.onTap = [logic] { logic->onAllSelection(); };
    checkButton_ = new BNButton(check);
    headerRow_->addWidget(checkButton_);
    counterText_ = LocaleTextUtil::plural("dialog_material_selected", state.materialCount())
                       .arg(LocaleTextUtil::number(state.selectedIds.size()));
    auto *counter = new QLabel(counterText_);
    BNPalette::setTextColor(counter, QColor::fromRgba(kTextColor));
    headerRow_->addWidget(counter);
    headerRow_->addStretch(1);
    BNButtonOptions remove;
    remove.text = LocaleTextUtil::text("generic_delete");
    remove.textStyle = BNTextStyle{QColor::fromRgba(kTextColor), 14, 400, std::nullopt};
    remove.icon = picture("ic_delete.png");
    remove.spacing = 4;
    remove.padding = QMargins(8, 4, 8, 4);
    remove.cornerRadius = 4;
    remove.cursor = Qt::PointingHandCursor;
    // The returned future is dropped on purpose; the header and grid change when the logic emits
    // updateUI.
    remove.onTap = [logic] { (void)logic->onDeleteMaterial(); };
    deleteButton_ = new BNButton(remove);
    headerRow_->addWidget(deleteButton_);
}

void MaterialManagerDialog::rebuild()
{
    rebuildHeader();
    // Tiles are retired like the header's widgets, since a click on a tile can lead here while its
    // handler is still on the stack. The layout must be empty before refilling, or tiles() would
    // also report the old ones.
    while (QLayoutItem *item = gridLayout_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            BNRetire::later(widget);
        }
        delete item;
    }
    // Room is left for the vertical scroll bar, which a long list brings.
    const int side = (kSize.width() - 2 * kPadding - kScrollBarRoom - (kColumns - 1) * kSpacing) / kColumns;
    const QList<IconBean> &materials = logic_->state().materials;
    for (int i = 0; i < materials.size(); ++i) {
        auto *tile = new MaterialManagerGridItem(materials.at(i), logic_, grid_);
        tile->setFixedSize(side, side);
        // Fills row by row: with four columns, index 3 ends row 0 and index 5 lands in row 1,
        // column 1.
        gridLayout_->addWidget(tile, i / kColumns, i % kColumns);
    }
}
