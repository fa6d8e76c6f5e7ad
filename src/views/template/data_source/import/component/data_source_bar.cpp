#include "views/template/data_source/import/component/data_source_bar.h"

#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "views/template/data_source/import/component/import_style.h"
#include "views/template/data_source/import/import_data_source_logic.h"
#include "app/utils/locale_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

using namespace import_style;

namespace {

constexpr int kIconSide = 16;
constexpr int kArrowSide = 12;
constexpr QSize kBreakIcon{16, 17};
constexpr int kRadius = 4;

QLabel *caption(const char *key, QWidget *parent)
{
    auto *label = new QLabel(LocaleUtil::marks().caption(text(key)), parent);
    label->setStyleSheet(QStringLiteral("color: #262626; font-size: 14px;"));
    return label;
}

BNButtonOptions boxButton(int width, bool disabled)
{
    BNButtonOptions options;
    options.width = width;
    options.height = kButtonHeight;
    options.disabled = disabled;
    options.cornerRadius = kRadius;
    options.fillColor = QColor::fromRgba(0xFFFFFFFF);
    options.disabledFillColor = QColor::fromRgba(kDisabledFill);
    options.border = BNBorderSide{1, QColor::fromRgba(kLine)};
    options.selectedBorder = BNBorderSide{1, QColor::fromRgba(kBlue)};
    options.padding = QMargins(8, 0, 8, 0);
    options.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    options.textStyle = import_style::textStyle(kText);
    options.disabledTextStyle = import_style::textStyle(kGrey);
    options.maxLines = 1;
    options.spacing = 6;
    return options;
}

} // namespace

DataSourceBar::DataSourceBar(ImportDataSourceLogic *logic, QWidget *parent) : QWidget(parent), logic_(logic)
{
    setFixedHeight(kHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
}

QString DataSourceBar::iconName() const
{
    return logic_ ? logic_->state().docBean.coverSmall : QString();
}

void DataSourceBar::rebuild()
{
    while (QLayoutItem *item = row_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            BNRetire::later(widget);
        }
        delete item;
    }
    if (!logic_)
        return;
    const ImportDataSourceState &state = logic_->state();
    const bool locked = state.isBreakLink();
    QPointer<ImportDataSourceLogic> logic(logic_);

    row_->addWidget(caption("last_data_import_data_source", this));
    BNButtonOptions document = boxButton(kDocumentWidth, locked);
    document.text = state.docBean.name;
    if (!iconName().isEmpty())
        document.icon = picture(iconName(), QSize(kIconSide, kIconSide));
    CustomFlyoutTargetBuilder::Options options;
    // The button shows its selected look while its drop-down is open.
    options.watchOpenState = true;
    documentTarget_ = new CustomFlyoutTargetBuilder(
        [logic, document, locked](CustomFlyoutTargetBuilder &target) {
            BNButtonOptions shown = document;
            shown.selected = target.isOpen();
            QPointer<CustomFlyoutTargetBuilder> anchor(&target);
            if (!locked) {
                shown.onTap = [logic, anchor] {
                    if (logic && anchor)
                        logic->onShowDataSourceDropdown(anchor);
                };
            }
            return new BNButton(shown);
        },
        options, this);
    row_->addWidget(documentTarget_);
    row_->addSpacing(kSheetGap);

    row_->addWidget(caption("last_data_import_sheet", this));
    BNButtonOptions sheet = boxButton(kSheetWidth, locked);
    sheet.text = state.curSheetName.isEmpty() ? text("hint_choose") : state.curSheetName;
    sheet.icon = picture(QStringLiteral("ic_drop_down.png"), QSize(kArrowSide, kArrowSide));
    sheet.disabledIcon = picture(QStringLiteral("ic_drop_down_dis.png"), QSize(kArrowSide, kArrowSide));
    sheet.iconSize = QSize(kArrowSide, kArrowSide);
    sheet.iconFirst = false;
    sheet.textFills = true;
    sheetTarget_ = new CustomFlyoutTargetBuilder(
        [logic, sheet, locked](CustomFlyoutTargetBuilder &target) {
            BNButtonOptions shown = sheet;
            QPointer<CustomFlyoutTargetBuilder> anchor(&target);
            if (!locked) {
                shown.onTap = [logic, anchor] {
                    if (logic && anchor)
                        logic->showSheetsDropdown(anchor);
                };
            }
            return new BNButton(shown);
        },
        CustomFlyoutTargetBuilder::Options{}, this);
    row_->addWidget(sheetTarget_);
    row_->addStretch(1);

    BNButtonOptions main;
    main.minSize = QSize(kMainMinWidth, 0);
    main.maxSize = QSize(QWIDGETSIZE_MAX, kMainMaxHeight);
    main.height = kMainMaxHeight;
    main.cornerRadius = kRadius;
    main.padding = QMargins(16, 0, 16, 0);
    main.textStyle = import_style::textStyle(0xFFFFFFFF);
    main.selectedTextStyle = import_style::textStyle(0xFFFFFFFF);
    main.fillColor = QColor::fromRgba(kBlue);
    main.selectedFillColor = QColor::fromRgba(kRed);
    main.spacing = 6;
    if (locked) {
        main.text = text("last_data_import_break_link");
        main.selected = true;
        main.icon = picture(QStringLiteral("ic_ds_break_link.png"), kBreakIcon);
        main.iconSize = kBreakIcon;
        main.onTap = [logic] {
            if (logic)
                logic->onBreakLink();
        };
    } else {
        main.text = text("last_data_import_sure_import");
        QPointer<DataSourceBar> self(this);
        main.onTap = [logic, self] {
            if (logic && self)
                logic->onSureImport(self);
        };
    }
    mainButton_ = new BNButton(main, this);
    row_->addWidget(mainButton_);
}

BNButton *DataSourceBar::documentButton() const
{
    return documentTarget_ ? qobject_cast<BNButton *>(documentTarget_->child()) : nullptr;
}

BNButton *DataSourceBar::sheetButton() const
{
    return sheetTarget_ ? qobject_cast<BNButton *>(sheetTarget_->child()) : nullptr;
}
