#include "views/template/data_source/import/component/serach_bar.h"

#include "design/bn_checkbox.h"
#include "views/template/data_source/import/component/import_style.h"
#include "views/template/data_source/import/import_data_source_logic.h"
#include "app/utils/locale_util.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace import_style;

namespace {

QLabel *label(const QString &text, int pixels, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    shown->setStyleSheet(QStringLiteral("color: #262626; font-size: %1px;").arg(pixels));
    return shown;
}

} // namespace

DataSourceSearchBar::DataSourceSearchBar(ImportDataSourceLogic *controller, QWidget *parent)
    : QWidget(parent), logic_(controller)
{
    constexpr int kOptionGap = 4;
    constexpr int kLeftGap = 24;
    constexpr int kSmallText = 12;
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new QWidget(this);
    left->setFixedWidth(kLeftPart);
    auto *leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    leftRow->addWidget(label(LocaleUtil::marks().caption(text("last_data_import_data_linked")), 14, left));
    leftRow->addStretch(1);
    titleOption_ = new QWidget(left);
    auto *optionRow = new QHBoxLayout(titleOption_);
    optionRow->setContentsMargins(0, 0, kLeftGap, 0);
    optionRow->setSpacing(kOptionGap);
    QPointer<ImportDataSourceLogic> logic(logic_);
    titleBox_ = new BNCheckbox(
        logic_ && logic_->state().titleVisible,
        [logic](BNCheckbox::Value value) {
            if (logic)
                logic->setTitleVisible(value);
        },
        false, QSize(kTitleBoxSide, kTitleBoxSide), titleOption_);
    titleBox_->setFixedSize(kTitleBoxSide, kTitleBoxSide);
    optionRow->addWidget(titleBox_);
    optionRow->addWidget(label(text("last_data_import_show_title"), kSmallText, titleOption_));
    leftRow->addWidget(titleOption_);
    row->addWidget(left);

    constexpr int kCountGap = 12;
    row->addWidget(label(text("last_data_import_data_select"), 14, this));
    row->addSpacing(kCountGap);
    count_ = label(QString(), 14, this);
    row->addWidget(count_);
    row->addStretch(1);

    // The field gives way first where the words beside it grow long (a count of many rows in German at the
    // smallest window), so that no word is drawn over another.
    field_ = new QLineEdit(this);
    field_->setFixedHeight(kFieldHeight);
    field_->setMinimumWidth(kFieldMinWidth);
    field_->setMaximumWidth(kFieldWidth);
    field_->setPlaceholderText(text("last_data_import_hint_search"));
    field_->addAction(QIcon(mipmap(QStringLiteral("icon_ds_search.png"))), QLineEdit::TrailingPosition);
    field_->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DEE0E3; border-radius: 4px; padding: 0 4px; }"
                                         "QLineEdit:focus { border-color: #3370FF; }"));
    connect(field_, &QLineEdit::textChanged, this, [logic](const QString &typed) {
        if (logic)
            logic->state().tableController.setSearchText(typed);
    });
    // The field takes what room there is up to its width before the gap left of it grows.
    constexpr int kFieldFirst = 1000;
    row->addWidget(field_, kFieldFirst);
}

void DataSourceSearchBar::rebuild()
{
    if (!logic_)
        return;
    const ImportDataSourceState &state = logic_->state();
    titleOption_->setVisible(state.relationMode == ImportDataRelationMode::transform);
    titleBox_->setValue(state.titleVisible);
    count_->setText(text("hint_check_rows").arg(state.tableController.selectedRowCount()));
}
