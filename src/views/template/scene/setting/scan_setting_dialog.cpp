/*
 * Builds the scan settings dialog around a util that owns the edited variables: a tip, one row
 * widget per variable in a scroll area, and two buttons. The rows write into the util, which calls
 * back through its rebuild function to refresh them. Both buttons leave the closing to the util.
 */
#include "views/template/scene/setting/scan_setting_dialog.h"

#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/titled_dialog_frame.h"
#include "views/scene/scene_style.h"
#include "views/template/scene/setting/scan_variable_widget.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 20;
constexpr int kButtonWidth = 84;

} // namespace

ScanSettingDialog::ScanSettingDialog(OverlayManager &overlay, QList<WrapperVariableBean> variables, QWidget *parent)
    : QWidget(parent), util_(overlay, std::move(variables))
{
    const auto frame = makeTitledDialogFrame(this, {kWidth, kHeight}, scene_style::text(QStringLiteral("hint_scan_setting")),
                                             QMargins(kPadding, 12, kPadding, kPadding));
    QVBoxLayout *column = frame.body;
    column->setSpacing(12);

    auto *tip = new QLabel(scene_style::text(QStringLiteral("dialog_scan_tip")));
    tip->setWordWrap(true);
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(scene_style::kBlue).name()));
    column->addWidget(tip);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // A row knows its variable only by this index, so the list must keep its length and order
    // while the dialog lives.
    for (int index = 0; index < util_.variables.size(); ++index) {
        auto *row = new ScanVariableWidget(&util_, index);
        rows_ << row;
        rows->addWidget(row);
    }
    // Keeps a short list of rows at the top instead of spreading it over the full height.
    rows->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    // The second selector reaches the list inside the viewport, which would otherwise paint its
    // own background over the dialog's.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->addWidget(scroll, 1);

    BNDialogActionBar::Options actions;
    actions.negativeText = scene_style::text(QStringLiteral("generic_cancel"));
    actions.positiveText = scene_style::text(QStringLiteral("generic_sure"));
    actions.onNegative = [this](QWidget *) { util_.onCancel(); };
    actions.onPositive = [this](QWidget *) { util_.onConfirm(); };
    // The bar must not close the dialog itself, because onConfirm() may refuse and the dialog then
    // has to stay open.
    actions.dismissAfterClick = false;
    actions.negativePadding = actions.positivePadding = QMargins(4, 0, 4, 0);
    auto *bar = new BNDialogActionBar(std::move(actions));
    cancel_ = bar->negativeButton();
    sure_ = bar->positiveButton();
    cancel_->setFixedWidth(kButtonWidth);
    sure_->setFixedWidth(kButtonWidth);
    column->addWidget(bar);

    // Set once all rows exist; until then updateUI() does nothing.
    util_.rebuild = [this] { rebuild(); };
}

ScanSettingDialog::~ScanSettingDialog()
{
    // The callback captures this, so it is dropped before the rest of the dialog is torn down.
    util_.rebuild = nullptr;
}

void ScanSettingDialog::rebuild()
{
    for (ScanVariableWidget *row : rows_)
        row->rebuild();
}

void ScanSettingDialog::installPage(OverlayManager &overlay)
{
    // The factory keeps a reference to overlay, which must outlive its registration. A record that
    // does not hold the expected list yields an empty one, and so a dialog without rows.
    dialogPages().scanSetting = [&overlay](const QVariant &record) {
        return new ScanSettingDialog(overlay, record.value<QList<WrapperVariableBean>>());
    };
}
