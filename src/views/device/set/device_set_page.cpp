#include "views/device/set/device_set_page.h"

#include "app/utils/app_services.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_retire.h"
#include "views/device/set/device_set_button.h"
#include "views/device/set/device_set_input.h"
#include "views/device/set/device_set_ppd_pick_cell.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kPageSize{500, 400};

QVBoxLayout *rowList(QWidget *host)
{
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setSpacing(0);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return rows;
}

DeviceSetPpdPickCell *pickRow(const char *title, const QString &value, std::function<void(QWidget *)> onTap)
{
    return new DeviceSetPpdPickCell(LocaleTextUtil::text(title), value, true, std::move(onTap));
}

} // namespace

DeviceSetListWidget::DeviceSetListWidget(DeviceSetUtil &util, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *rows = rowList(this);
    DeviceSetUtil *u = &util;
    if (util.isShowSpeed()) {
        rows->addWidget(pickRow("print_speed", util.speedText(util.speed), [u](QWidget *box) { u->onSpeed(box); }));
        rows->addWidget(pickRow("print_density", DeviceSetUtil::densityText(util.densityValue),
                                [u](QWidget *box) { u->onDensity(box); }));
    }
    if (util.isShowPrintAfter())
        rows->addWidget(pickRow("print_after", util.printAfter.printAfterDes, [u](QWidget *box) { u->onPrintAfter(box); }));
    if (util.isShowPrintMethod())
        rows->addWidget(pickRow("print_method", util.printMethod.printMethodDes,
                                [u](QWidget *box) { u->onPrintMethod(box); }));
    if (util.isShowSpeed())
        rows->addWidget(pickRow("print_lines", util.printVirtualize.printMethodDes,
                                [u](QWidget *box) { u->onPrintVirtualize(box); }));
    if (util.isShowESCDensity())
        rows->addWidget(pickRow("print_density", util.escDensity.densityDes, [u](QWidget *box) { u->onESCDensity(box); }));
    if (util.isShowESCLocation())
        rows->addWidget(pickRow("print_location", util.escLocation.locationDes,
                                [u](QWidget *box) { u->onESCLocation(box); }));
    rows->addWidget(new DeviceSetInput(0, 5, &util.contentMarginText, LocaleTextUtil::text("print_content_margin")));
    rows->addStretch(1);
}

DeviceSetPaperListWidget::DeviceSetPaperListWidget(DeviceSetUtil &util, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *rows = rowList(this);
    DeviceSetUtil *u = &util;
    const DeviceConfigBean &model = util.attribute;
    rows->addWidget(pickRow("paper_type", util.paper.paperTypeDes, [u](QWidget *box) { u->onPaper(box); }));
    if (util.isShowCalibration())
        rows->addWidget(new DeviceSetButton(LocaleTextUtil::text("print_calibration_paper_feed"), [u] { u->learnLabelGap(); }));
    if (util.isShowPaperMargin())
        rows->addWidget(new DeviceSetInput(model.paper_gap_min, model.paper_gap_max, &util.marginText,
                                           LocaleTextUtil::text("paper_margin")));
    if (util.isShowSpeed())
        rows->addWidget(new DeviceSetInput(model.offset_paper_min, model.offset_paper_max, &util.offsetText,
                                           LocaleTextUtil::text("paper_offset")));
    if (util.isShowHorizontal()) {
        rows->addWidget(new DeviceSetInput(-15, 15, &util.offsetXText, LocaleTextUtil::text("paper_x_offset")));
        rows->addWidget(new DeviceSetInput(-15, 15, &util.offsetYText, LocaleTextUtil::text("paper_y_offset")));
    }
    if (util.isShowLineDot())
        rows->addWidget(pickRow("print_line_dot", QString::number(util.lineDotValue), [u](QWidget *box) { u->onLineDot(box); }));
    rows->addStretch(1);
}

DeviceSetPage::DeviceSetPage(CurrentPrinter &printer, const Catalogues &catalogues,
                             std::shared_ptr<nubo::BleClock> clock, QWidget *parent)
    : QWidget(parent),
      util_(new DeviceSetUtil(printer, catalogues, std::move(clock), this)),
      groupNames_{LocaleTextUtil::text("print_setting"), LocaleTextUtil::text("paper_setting")}
{
    setFixedSize(kPageSize);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("DeviceSetPage { background: white; border-radius: 8px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new BNDialogTitleBar(LocaleTextUtil::text("print_printer_setting"), [] { dismissPrinterSetDialog(); }));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    groupRow_ = new QWidget;
    auto *groupLayout = new QVBoxLayout(groupRow_);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(groupRow_);
    auto *panel = new QWidget;
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setObjectName(QStringLiteral("groupPanel"));
    panel->setStyleSheet(QStringLiteral("#groupPanel { background: #F5F5F6; border-radius: 8px; }"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    groups_ = new QStackedWidget;
    panelLayout->addWidget(groups_);
    column->addWidget(panel, 1);
    layout->addWidget(body, 1);

    BNDialogActionBar::Options actions;
    actions.negativeText = LocaleTextUtil::text("generic_cancel");
    actions.positiveText = LocaleTextUtil::text("generic_sure");
    actions.dismissAfterClick = false;
    actions.onNegative = [](QWidget *) { dismissPrinterSetDialog(); };
    actions.onPositive = [this](QWidget *) { util_->onSend(); };
    auto *bar = new BNDialogActionBar(actions);
    bar->setContentsMargins(16, 10, 16, 12);
    layout->addWidget(bar);

    util_->refreshCallback = [this] { rebuild(); };
    util_->loadData();
}

void DeviceSetPage::installPage(const AppServices &services)
{
    dialogPages().printerSet = [&printer = services.printer, &catalogues = services.catalogues] {
        return new DeviceSetPage(printer, catalogues);
    };
}

void DeviceSetPage::showGroup(int group)
{
    group_ = group;
    rebuild();
}

void DeviceSetPage::onGroup(QWidget *box)
{
    BNPickerOptions picker;
    picker.targetContext = box;
    picker.selectedIndex = group_;
    BNDialogHelper::showSinglePickerDialog<QString>([](const QString &name) { return name; }, groupNames_, picker)
        .then(this, [this](const std::optional<QString> &picked) {
            if (picked)
                showGroup(int(groupNames_.indexOf(*picked)));
        });
}

void DeviceSetPage::rebuild()
{
    // The rows may be running the tap that asked for this rebuild; they go once it returns.
    for (QWidget *old : groupRow_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        BNRetire::later(old);
    }
    groupRow_->layout()->addWidget(new DeviceSetPpdPickCell(LocaleTextUtil::text("print_ppd_set"), groupNames_.value(group_),
                                                             false, [this](QWidget *box) { onGroup(box); }));
    while (groups_->count() > 0) {
        QWidget *old = groups_->widget(0);
        groups_->removeWidget(old);
        old->deleteLater();
    }
    groups_->addWidget(new DeviceSetListWidget(*util_));
    groups_->addWidget(new DeviceSetPaperListWidget(*util_));
    groups_->setCurrentIndex(group_);
}
