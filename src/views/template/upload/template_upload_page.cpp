/*
 * Builds the publishing dialog: on the left the label's fixed facts, its editable title and the
 * choices, on the right a preview above the cancel and confirm buttons. The logic object holds the
 * state; taps are passed to it, and its updateUI signal leads to rebuild, which makes the choices
 * again from that state. The rest of the page is built once, in the constructor, after onStart has
 * filled the state. Loading begins later, from the event loop.
 */
#include "views/template/upload/template_upload_page.h"

#include "app/utils/locale_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_text_field.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/titled_dialog_frame.h"
#include "views/main/app_images.h"
#include "views/preview/preview_frame.h"
#include "views/preview/preview_template_right_bar.h"
#include "views/scene/scene_style.h"
#include "views/screen_context.h"
#include "views/template/upload/template_upload_logic.h"
#include "views/template/upload/template_upload_tags_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kPadding = 20;
constexpr int kFieldHeight = 36;
constexpr int kActionGap = 12;
constexpr QRgb kHeaderGrey = 0xFF666666;

QLabel *header(const char *key)
{
    auto *label = new QLabel(scene_style::text(QString::fromLatin1(key)));
    // name() leaves out the alpha: 0xFF666666 becomes #666666 in the style sheet.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(QColor::fromRgba(kHeaderGrey).name()));
    return label;
}

QLabel *readOnlyBox(const QString &text)
{
    auto *box = new QLabel(text);
    box->setFixedHeight(kFieldHeight);
    box->setContentsMargins(10, 0, 10, 0);
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; color: %2;")
                           .arg(QColor::fromRgba(scene_style::kLightGrey).name(), QColor::fromRgba(scene_style::kTextDark).name()));
    return box;
}

// An option box: the chosen name and the drop-down arrow; the tap hands the box itself over, so the
// chooser opens below it.
BNButton *optionBox(const QString &name, const std::function<void(QWidget *)> &onTap)
{
    BNButtonOptions options;
    options.height = kFieldHeight;
    options.cornerRadius = 4;
    options.padding = QMargins(10, 0, 10, 0);
    options.border = BNBorderSide{1, QColor::fromRgba(scene_style::kLine)};
    options.fillColor = Qt::white;
    options.text = name;
    options.textFills = true;
    // Nothing chosen yet, the arrow alone still stands at the box's end.
    options.alignment = (name.isEmpty() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    options.icon = AppImages::pixmap(QStringLiteral("ic_drop_down.png"), 16);
    options.iconFirst = false;
    options.spacing = 8;
    // The tap handler needs the button, yet is moved into it before the button exists. Both sides
    // share this holder, filled in once the button is made; as the pointer inside is weak, a tap
    // on a destroyed box does nothing.
    auto self = std::make_shared<QPointer<QWidget>>();
    options.onTap = [self, onTap] {
        if (*self)
            onTap(*self);
    };
    auto *box = new BNButton(std::move(options));
    *self = box;
    return box;
}

// The old widgets may hold the chip or option whose tap led here, so they go once its event is over.
void clear(QLayout *layout)
{
    // Deleting a layout item does not delete its widget, so the two are dealt with separately.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            BNRetire::later(widget);
        }
        delete item;
    }
}

} // namespace

TemplateUploadPage::TemplateUploadPage(Catalogues &catalogues, EventBus &bus, OverlayManager &overlay,
                                       const TemplateBean &templateBean,
                                       QWidget *parent)
    : QWidget(parent), logic_(new TemplateUploadLogic(catalogues, bus, overlay, this))
{
    logic_->onStart(templateBean);
    const auto frame = makeTitledDialogFrame(this, {kWidth, kHeight}, scene_style::text(QStringLiteral("template_upload")),
                                             QMargins(PreviewFrame::inset, 15, PreviewFrame::inset, 15));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(PreviewFrame::inset);
    frame.body->addLayout(columns, 1);

    auto *left = new QWidget;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(8);
    leftColumn->addWidget(header("template_upload_language"));
    leftColumn->addWidget(readOnlyBox(LocaleUtil::currentLanguageTitle()));
    leftColumn->addWidget(header("template_title"));
    BNTextField::Options name;
    // The field edits the same controller that onUpload and publishBody read the title from, so
    // nothing has to be copied back.
    name.controller = logic_->state.titleController;
    name.maxLength = kTitleMaxLength;
    name.contentPadding = QMargins(10, 0, 10, 0);
    title_ = new BNTextField(name);
    auto *titleFrame = new QWidget;
    titleFrame->setObjectName(QStringLiteral("uploadTitle"));
    titleFrame->setFixedHeight(kFieldHeight);
    // The rule is bound to the object name; without it the border would also apply to the text
    // field inside.
    titleFrame->setStyleSheet(QStringLiteral("#uploadTitle { border: 1px solid %1; border-radius: 4px; background: white; }")
                                  .arg(QColor::fromRgba(scene_style::kLine).name()));
    titleFrame->setAttribute(Qt::WA_StyledBackground);
    auto *titleLine = new QHBoxLayout(titleFrame);
    // The field stands inside the frame's border, which it would otherwise paint over.
    titleLine->setContentsMargins(1, 1, 1, 1);
    titleLine->addWidget(title_);
    leftColumn->addWidget(titleFrame);
    leftColumn->addWidget(header("template_specs"));
    leftColumn->addWidget(readOnlyBox(UnitUtil::localSizeString(templateBean.width, templateBean.height)));
    // Only the contents of this host are replaced by rebuild, so the title field keeps its text
    // and cursor when a choice changes.
    choicesHost_ = new QWidget;
    choices_ = new QVBoxLayout(choicesHost_);
    choices_->setContentsMargins(0, 0, 0, 0);
    choices_->setSpacing(8);
    leftColumn->addWidget(choicesHost_);
    leftColumn->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the scroll area, so only its height can overflow when more
    // choices appear.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(left);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    columns->addWidget(scroll, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(kActionGap);
    PreviewRightBarArgs preview;
    preview.columns = int(templateBean.column_count);
    preview.image = templateBean.editCoverData;
    preview.controller = logic_->state.imageController;
    preview.width = templateBean.width;
    preview.height = templateBean.height;
    preview.title = templateBean.title;
    preview.type = int(templateBean.type);
    // These go through the logic to the image controller handed to the preview above, so the
    // buttons and the picture share one zoom.
    preview.pages.onZoomOut = [logic = logic_] { logic->onImageSmall(); };
    preview.pages.onZoomIn = [logic = logic_] { logic->onImageBig(); };
    preview.pages.onFit = [logic = logic_] { logic->onImageFit(); };
    auto *previewBar = new PreviewTemplateRightBar(preview);
    // The preview gets a fixed share of the dialog's height: 30 is the frame's margins of 15 above
    // and below, and the button row and its gap are taken off so that the bar still fits under it.
    previewBar->setFixedHeight(kHeight - 48 - 30 - BNDialogActionBar::kButtonHeight - kActionGap);
    right->addWidget(previewBar);
    BNDialogActionBar::Options actions;
    actions.negativeText = scene_style::text(QStringLiteral("generic_cancel"));
    actions.positiveText = scene_style::text(QStringLiteral("hint_upload_confirm"));
    actions.onNegative = [logic = logic_](QWidget *) { logic->onCancel(); };
    actions.onPositive = [logic = logic_](QWidget *) { logic->onUpload(); };
    // The bar must not close the dialog itself: a refused or failed upload leaves it open with its
    // choices, while a cancel or a successful upload closes it through the logic.
    actions.dismissAfterClick = false;
    auto *bar = new BNDialogActionBar(std::move(actions));
    cancel_ = bar->negativeButton();
    confirm_ = bar->positiveButton();
    // Two buttons and the gap between them fill the column; when the division is odd, one pixel
    // stays over.
    const int buttonWidth = (PreviewFrame::rightWidth - BNDialogActionBar::kGap) / 2;
    cancel_->setFixedWidth(buttonWidth);
    confirm_->setFixedWidth(buttonWidth);
    right->addWidget(bar);
    auto *rightHost = new QWidget;
    rightHost->setFixedWidth(PreviewFrame::rightWidth);
    rightHost->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(rightHost);

    // Connected before the loads start, so their answers reach rebuild; the first call below shows
    // what the template already brought.
    connect(logic_, &TemplateUploadLogic::updateUI, this, &TemplateUploadPage::rebuild);
    rebuild();
    // The loads start once the dialog stands, so their loading overlay shows above it.
    QTimer::singleShot(0, logic_, [logic = logic_] { logic->onReady(); });
}

TemplateUploadPage::~TemplateUploadPage() = default;

void TemplateUploadPage::rebuild()
{
    clear(choices_);
    // Some sections below are optional, so the pointers are cleared first; one left over would
    // lead to a widget on its way out.
    consumable_ = category1_ = category2_ = nullptr;
    tags_ = nullptr;
    const TemplateUploadState &state = logic_->state;
    // Empty until the label stock has loaded, so this section can first appear on a later rebuild.
    if (!state.consumable.title.isEmpty()) {
        consumable_ = new QWidget;
        auto *line = new QVBoxLayout(consumable_);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(header("template_consumables"));
        line->addWidget(readOnlyBox(state.consumable.title));
        choices_->addWidget(consumable_);
    }
    choices_->addWidget(header("template_category1"));
    category1_ = optionBox(state.category1.name, [logic = logic_](QWidget *at) { logic->onCategory1(at); });
    choices_->addWidget(category1_);
    // The second box is left out while no second level is set, as after choosing a first level
    // without children.
    if (!state.category2.id.isEmpty()) {
        choices_->addWidget(header("template_category2"));
        category2_ = optionBox(state.category2.name, [logic = logic_](QWidget *at) { logic->onCategory2(at); });
        choices_->addWidget(category2_);
    }
    if (state.templateBean.customized == 1) {
        choices_->addWidget(header("template_tags"));
        // Made anew with the rest; the chosen tags live in the logic's state and so survive the
        // rebuild.
        tags_ = new TemplateUploadTagsWidget(logic_);
        choices_->addWidget(tags_);
    }
}

void TemplateUploadPage::installPage(const ScreenContext &context)
{
    // The factory captures references to the services and the overlay, not to the context itself,
    // so those objects must live as long as it can be called. The page is made without a parent,
    // and whoever calls the factory has to take it over.
    dialogPages().templateUpload = [&catalogues = context.services.catalogues, &bus = context.services.bus,
                                    &overlay = context.overlay](const TemplateBean &templateBean) {
        return new TemplateUploadPage(catalogues, bus, overlay, templateBean);
    };
}
