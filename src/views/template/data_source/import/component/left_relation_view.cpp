#include "views/template/data_source/import/component/left_relation_view.h"

#include "design/bn_button.h"
#include "design/bn_checkbox.h"
#include "design/bn_retire.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/variable/label_variable_canvas.h"
#include "views/template/data_source/import/component/import_style.h"
#include "views/template/data_source/import/import_data_source_logic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace import_style;

namespace {

constexpr int kRadius = 4;
constexpr int kSelectGap = 8;

// A row of the list with the divider below it.
class ListRow : public QWidget {
public:
    explicit ListRow(QWidget *parent = nullptr) : QWidget(parent) { setFixedHeight(kRowHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgba(kLine));
    }
};

// A text that runs an action when pressed, so a press on a box's text counts as a press on the box.
class PressableLabel : public QLabel {
public:
    PressableLabel(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr)
        : QLabel(text, parent), onPressed_(std::move(onPressed))
    {
        if (onPressed_)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (onPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onPressed_();
    }

private:
    std::function<void()> onPressed_;
};

QString css(const BNTextStyle &style)
{
    return QStringLiteral("color: %1; font-size: %2px;").arg(style.color.name()).arg(style.size);
}

} // namespace

LeftRelationView::LeftRelationView(ImportDataSourceLogic *logic, QWidget *parent) : QWidget(parent), logic_(logic)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    previewSlot_ = new QWidget(this);
    previewSlot_->setFixedHeight(kPreviewHeight);
    auto *slotLayout = new QVBoxLayout(previewSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(previewSlot_);
    column_->addSpacing(kPreviewGap);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget;
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    scroll->setWidget(list_);
    column_->addWidget(scroll, 1);
}

void LeftRelationView::rebuild()
{
    if (!logic_)
        return;
    const ImportDataSourceState &state = logic_->state();
    MivoraController *controller = state.controller.get();
    if (controller != previewController_.data() || (!controller && preview_)) {
        delete preview_;
        preview_ = nullptr;
        previewController_ = controller;
        if (controller) {
            preview_ = new LabelVariableCanvas(controller, LabelVariableCanvas::kDefaultBackgroundRadius, {}, previewSlot_);
            preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
            previewSlot_->layout()->addWidget(preview_);
        }
    }

    while (QLayoutItem *item = listColumn_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            BNRetire::later(widget);
        }
        delete item;
    }
    rows_.clear();
    listColumn_->addWidget(buildListHead());
    const QList<TableHeadData> heads = state.tableController.headDataList();
    for (int position = 0; position < heads.size(); ++position)
        listColumn_->addWidget(buildListItem(position, heads.at(position)));
    listColumn_->addStretch(1);
}

QWidget *LeftRelationView::buildSelectButton(std::optional<bool> value, const QString &text,
                                             std::function<void()> onPressed, bool disabled,
                                             const BNTextStyle &textStyle, bool tristate, BNCheckbox **box,
                                             QLabel **label)
{
    auto *button = new QWidget;
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSelectGap);
    const std::function<void()> press = disabled ? std::function<void()>() : onPressed;
    *box = BNCheckbox::general(press ? BNCheckbox::Callback([press](BNCheckbox::Value) { press(); })
                                     : BNCheckbox::Callback(),
                               value, disabled, std::nullopt, tristate, button);
    row->addWidget(*box);
    *label = new PressableLabel(text, press, button);
    (*label)->setStyleSheet(css(textStyle));
    row->addWidget(*label, 1);
    return button;
}

QWidget *LeftRelationView::buildListHead()
{
    const ImportDataSourceState &state = logic_->state();
    const MaterialTableController &table = state.tableController;
    const int selected = table.selectedColumnCount();
    const bool all = !table.isEmpty() && selected == table.headDataList().size();
    const std::optional<bool> value = all ? std::optional(true) : selected == 0 ? std::optional(false) : std::nullopt;
    QPointer<ImportDataSourceLogic> logic(logic_);
    auto *head = new ListRow;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel *label = nullptr;
    row->addWidget(buildSelectButton(
                       value, text("last_data_import_sheet_field"),
                       [logic, all] {
                           if (logic)
                               logic->onLeftHeadSelectAll(!all);
                       },
                       state.isBreakLink(), import_style::textStyle(kText, 14, 500), true, &headBox_, &label),
                   1);
    row->addSpacing(kMarkWidth);
    secondCaption_ = new QLabel(text(state.relationMode == ImportDataRelationMode::transform
                                         ? "last_data_import_transform"
                                         : "last_data_import_label_variables"),
                                head);
    secondCaption_->setStyleSheet(css(import_style::textStyle(kText, 14, 500)));
    row->addWidget(secondCaption_, 1);
    return head;
}

QWidget *LeftRelationView::buildListItem(int position, const TableHeadData &head)
{
    const ImportDataSourceState &state = logic_->state();
    const bool locked = state.isBreakLink();
    QPointer<ImportDataSourceLogic> logic(logic_);
    Row parts;
    auto *item = new ListRow;
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const bool selected = head.selected;
    row->addWidget(buildSelectButton(
                       selected, head.name,
                       [logic, selected, position] {
                           if (logic)
                               logic->onLeftHeadSelect(!selected, position);
                       },
                       locked, import_style::textStyle(selected ? kBlue : kText), false, &parts.checkbox, &parts.title),
                   1);

    auto *markCell = new QWidget(item);
    markCell->setFixedWidth(kMarkWidth);
    auto *markRow = new QHBoxLayout(markCell);
    markRow->setContentsMargins(0, 0, 0, 0);
    if (head.isBindVariable()) {
        parts.bindingMark = new QLabel(markCell);
        const QString name = QStringLiteral("icon_ds_variable_binding") + (locked ? QStringLiteral("_dis") : QString())
                             + QStringLiteral(".png");
        parts.bindingMark->setPixmap(picture(name, QSize(kMarkSide, kMarkSide)));
        markRow->addWidget(parts.bindingMark, 0, Qt::AlignCenter);
    }
    row->addWidget(markCell);

    auto *menuCell = new QWidget(item);
    auto *menuRow = new QHBoxLayout(menuCell);
    menuRow->setContentsMargins(0, 0, 0, 0);
    if (selected) {
        const bool variableMode = state.relationMode == ImportDataRelationMode::variable;
        QString label;
        if (state.relationMode == ImportDataRelationMode::transform)
            label = logic_->getTransformName(head);
        else
            label = head.isBindVariable() ? *head.variable : text("last_data_import_variables_hint");
        const bool clearable = variableMode && head.isBindVariable();
        BNButtonOptions options;
        options.height = kButtonHeight;
        options.cornerRadius = kRadius;
        options.fillColor = QColor::fromRgba(0xFFFFFFFF);
        options.disabledFillColor = QColor::fromRgba(kDisabledFill);
        options.border = BNBorderSide{1, QColor::fromRgba(kLine)};
        options.padding = QMargins(8, 0, 8, 0);
        options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        options.textStyle = import_style::textStyle(head.isBindVariable() || !variableMode ? kText : kGrey, 12);
        options.disabledTextStyle = import_style::textStyle(kGrey, 12);
        options.maxLines = 1;
        options.textFills = true;
        options.text = label;
        options.iconFirst = false;
        options.iconSize = QSize(kClearSide, kClearSide);
        if (!clearable) {
            options.icon = picture(QStringLiteral("ic_drop_down.png"), options.iconSize);
            options.disabledIcon = picture(QStringLiteral("ic_drop_down_dis.png"), options.iconSize);
        }
        parts.menuTarget = new CustomFlyoutTargetBuilder(
            [logic, options, locked, position](CustomFlyoutTargetBuilder &target) {
                BNButtonOptions shown = options;
                QPointer<CustomFlyoutTargetBuilder> anchor(&target);
                if (!locked) {
                    shown.onTap = [logic, anchor, position] {
                        if (logic && anchor)
                            logic->showVariableDropdown(anchor, position);
                    };
                }
                return new BNButton(shown);
            },
            CustomFlyoutTargetBuilder::Options{}, menuCell);
        parts.menuButton = qobject_cast<BNButton *>(parts.menuTarget->child());
        menuRow->addWidget(parts.menuTarget, 1);
        if (clearable) {
            BNButtonOptions clear;
            clear.icon = picture(QStringLiteral("icon_rop_clear.png"), QSize(kClearSide, kClearSide));
            clear.iconSize = QSize(kClearSide, kClearSide);
            clear.width = kButtonHeight;
            clear.height = kButtonHeight;
            clear.onTap = [logic, position] {
                if (logic)
                    logic->removeBindHeadVariable(position);
            };
            parts.clearButton = new BNButton(clear, menuCell);
            // It stands at the end of the menu button, over its right edge.
            menuRow->setSpacing(-kButtonHeight);
            menuRow->addWidget(parts.clearButton);
        }
    }
    row->addWidget(menuCell, 1);
    rows_.append(parts);
    return item;
}
