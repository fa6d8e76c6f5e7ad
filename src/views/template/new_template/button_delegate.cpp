/*
 * Answers the editor's buttons by passing them on to dialogs, to the main window logic or to the
 * tab's own logic, which may be absent and is tested before use. Label settings travel both ways:
 * applyLabelSettings takes the dialog's answer into the template record and then into the
 * controller, and templateSettingsChange copies the controller's state back into the record. Both
 * end by having the tab's logic write the new data, so record and editor must agree by then.
 */
#include "views/template/new_template/button_delegate.h"

#include "app/utils/app_color.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/pick_util.h"
#include "ostrel/lv_image.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/preview/preview_cells.h"
#include "views/template/new_template/new_template_logic.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The shortest form of a colour's ARGB value, as records store it ("ffff0000" for opaque red).
QString colorText(const std::optional<QColor> &color)
{
    // The number is not padded, so leading zeros drop out: red with zero alpha becomes "ff0000".
    // No colour gives an empty text, which templateSettingsChange replaces.
    return color ? QString::number(color->rgba(), 16) : QString();
}

} // namespace

ButtonDelegate::ButtonDelegate(NewTemplateState &state) : state(state)
{
    loadFontGroups();
    loadSpecification();
}

void ButtonDelegate::onPressedNewLabel()
{
    // Tied to the application and not to this delegate, so the new tab opens even if the tab that
    // asked is closed meanwhile. A cancelled dialog gives no template and nothing happens.
    showTemplateAddDialog().then(QCoreApplication::instance(), [](const std::optional<TemplateBean> &created) {
        if (created && MainLogic::of())
            MainLogic::of()->addTemplateTab(*created);
    });
}

void ButtonDelegate::onPressedOpenLabel()
{
    showTemplateOpenDialog();
}

QFuture<QStringList> ButtonDelegate::builderRecentlyOpened()
{
    // The rows are kept beside the titles in the same order, because onPressedRecentlyOpened gets
    // back only an index into them. That index holds until the next call here.
    recentTemplates = LocalTemplates::query(1);
    QStringList titles;
    for (const TemplateBean &recent : recentTemplates)
        titles << recent.title;
    return QtFuture::makeReadyFuture(titles);
}

void ButtonDelegate::onPressedRecentlyOpened(int index)
{
    if (index < 0 || index >= recentTemplates.size())
        return;
    // The tab gets a copy of its own, so the remembered row is not changed by editing.
    TemplateBean copy = recentTemplates.at(index).copyNew();
    MainLogic::openTemplate(copy);
}

void ButtonDelegate::onPressedSave()
{
    if (logic)
        logic->onSave();
}

void ButtonDelegate::onPressedSaveAsItem(int index)
{
    if (!logic)
        return;
    // The number given to onSaveAsFile picks the format and does not follow the menu's index: 0 is
    // PNG, 1 is JPEG and 2 is PDF. An unknown index does nothing.
    switch (index) {
    case MivoraHost::saveAsLocal: logic->onSaveAsLocal(); break;
    case MivoraHost::saveAsCloud: logic->onSaveAsNet(); break;
    case MivoraHost::saveAsJpeg: logic->onSaveAsFile(1); break;
    case MivoraHost::saveAsPng: logic->onSaveAsFile(0); break;
    case MivoraHost::saveAsPdf: logic->onSaveAsFile(2); break;
    default: break;
    }
}

void ButtonDelegate::onPressedPrint(QWidget *context)
{
    if (logic)
        logic->onPrint(context);
}

void ButtonDelegate::onPressedUploadTemplate()
{
    if (logic)
        logic->onUpload();
}

void ButtonDelegate::onPressedLabelSetting(MivoraController &)
{
    if (!logic)
        return;
    // Tied to the tab's controller: a tab closed while the dialog was open takes nothing.
    showTemplateAddDialog(state.templateBean).then(logic.data(), [this](const std::optional<TemplateBean> &changed) {
        if (changed)
            applyLabelSettings(*changed);
    });
}

// The record is changed first, and stays changed when there is no logic or controller to take the
// values. All later steps read from the record and not from the answer.
void ButtonDelegate::applyLabelSettings(const TemplateBean &changed)
{
    TemplateBean &record = state.templateBean;
    record.title = changed.title;
    record.type = changed.type;
    record.width = changed.width;
    record.height = changed.height;
    record.background = changed.background;
    record.backgroundData = changed.backgroundData;
    record.background_color = changed.background_color;
    record.column_count = changed.column_count;
    record.column_gap = changed.column_gap;
    record.shape = changed.shape;
    record.metadata.shape = changed.metadata.shape;
    record.shape_id = changed.shape_id;
    // Stands before the check below, so the main window is updated even when no controller exists
    // yet.
    if (MainLogic::of())
        MainLogic::of()->update();
    if (!logic || !state.hasController())
        return;

    constexpr int kColorDigits = 6;
    const std::shared_ptr<LvImage> background = logic->templateBackgroundImage(record.backgroundData, record.background);
    // A text of fewer than six digits, an empty one included, gives white, and so does a longer
    // one that cannot be read as a colour.
    const QColor color = record.background_color.size() < kColorDigits
                             ? QColor(Qt::white)
                             : QColor::fromRgba(AppColor::tryColorHex(record.background_color).value_or(0xFFFFFFFF));
    MivoraController &controller = state.controller();
    // Type 1 is the round label; templateSettingsChange writes 1 or 0 back by the same rule.
    controller.circular = record.type == 1;
    // A label without a preset keeps no shape id in its document.
    controller.templateShapeId = record.shape_id.isEmpty() ? std::nullopt : std::optional<QString>(record.shape_id);
    controller.columnCount = int(record.column_count);
    controller.columnSpacing = record.column_gap;
    controller.title = record.title;
    MivoraTemplateUpdate update;
    update.size = QSizeF(record.width, record.height);
    update.circular = record.type == 1;
    update.backgroundImage = background;
    // A missing image has to be stated as a removal, so exactly one of the two, image or removal,
    // is set in each update.
    update.removeBackgroundImage = !background;
    update.backgroundColor = color;
    controller.updateTemplate(update);
    // The dialog's answer is one undo step, like a change in the settings panel.
    controller.addChangeStack(false, false);
    controller.updateVariableStoragesBar();
    // The same two calls in the same order end templateSettingsChange; they come last, when record
    // and controller hold the new values.
    logic->configPreEditJson();
    logic->writeNewData();
}

// The reverse of applyLabelSettings: the controller is the source here and is only read. The
// record is brought up to date even without a logic, in which case nothing is written.
void ButtonDelegate::templateSettingsChange(MivoraController &controller)
{
    TemplateBean &record = state.templateBean;
    record.type = controller.circular ? 1 : 0;
    // A missing shape id becomes an empty text, which applyLabelSettings turns back into no id.
    record.shape_id = controller.templateShapeId.value_or(QString());
    // The canvas is measured in points and the record in millimetres, so both sides are converted.
    record.width = MvEditorUnits::ptToMM(controller, controller.canvasSize.width());
    record.height = MvEditorUnits::ptToMM(controller, controller.canvasSize.height());
    record.column_count = controller.columnCount;
    record.column_gap = controller.columnSpacing;
    const QString color = colorText(controller.backgroundColor);
    // The record always gets a colour; a label without one is stored as opaque white.
    record.background_color = color.isEmpty() ? QStringLiteral("ffffffff") : color;
    const std::shared_ptr<LvImage> &image = controller.backgroundImage;
    record.background = image ? image->path.value_or(QString()) : QString();
    // An image may hold something other than raw bytes. Then get_if gives null, the old bytes are
    // dropped from the record and only the path, if there is one, remains.
    const QByteArray *bytes = image ? std::get_if<QByteArray>(&image->data) : nullptr;
    record.backgroundData = bytes ? std::optional<QByteArray>(*bytes) : std::nullopt;
    if (!logic)
        return;
    logic->configPreEditJson();
    logic->writeNewData();
}

QFuture<bool> ButtonDelegate::onPressedChangeBackgroundImage(MivoraController &controller)
{
    // A cancelled choice returns false and leaves the label untouched.
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked)
        return QtFuture::makeReadyFuture(false);
    MivoraTemplateUpdate update;
    // The image carries both its bytes and its path, the two things templateSettingsChange copies
    // into the record.
    update.backgroundImage = std::make_shared<LvImage>(picked->bytes, QFileInfo(picked->path).fileName(), picked->path,
                                                       LvImageType::bytes);
    controller.updateTemplate(update);
    return QtFuture::makeReadyFuture(true);
}

MvViewBuilder ButtonDelegate::builderBottomBarPrinterChild()
{
    // The builder captures the printer service and not this delegate, so it may be called after
    // the delegate is gone, as long as the service lives.
    return [&printer = state.services.printer](QWidget *parent) { return new PreviewPrinterContent(printer, parent); };
}

QFuture<std::optional<bool>> ButtonDelegate::onBottomBarPrinter()
{
    // Any answer, even false, is turned into true; only a dialog closed without an answer stays
    // empty.
    return showPrinterDialog().then([](const std::optional<bool> &answer) {
        return answer ? std::optional<bool>(true) : std::nullopt;
    });
}

void ButtonDelegate::onPressedOptions()
{
    showLanguageDialog();
}

void ButtonDelegate::onPressedExit()
{
    if (!logic)
        return;
    // The tab is closed only if the logic agrees; on false it stays open. Tying the step to the
    // logic drops it when the logic goes first.
    logic->templateClosed().then(logic.data(), [this](bool closing) {
        if (closing)
            MainLogic::closedTemplate(state.templateBean);
    });
}
