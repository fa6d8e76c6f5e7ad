/*
 * Keeps one pane mode's label, its variable rows and the view settings in state_, and tells the
 * views through updateUI and rowsChanged. A template enters through takeTemplate, which stores it,
 * makes sure there is a MivoraController and lets loadData import the document and build the rows
 * from it. processSceneTemplate has to run before the stored template is replaced, because it
 * compares the incoming one with it. Loading is asynchronous, so the controller or its label can
 * vanish during a wait and is checked again afterwards. Bus events about closed, deleted or saved
 * templates and user changes lead back into the same path.
 */
#include "views/fill/fill_logic.h"

#include "app/net/net_client.h"
#include "app/template_editor.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/setting_write.h"
#include "app/utils/template_helper.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "async/future_await.h"
#include "json_input/json_input.h"
#include "ostrel/barcode_node.h"
#include "ostrel/label_utils.h"
#include "ostrel/lv_date_time_node.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_serial_node.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/dialog/dialog_registry.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kLocalPublic = 3;
const char *const kFeatureTemplatePath = "/api/v1/template/query-feature-template";

// A downloaded label: an object, or the document as a JSON text; anything else gives none.
std::optional<LabelDocumentInput> documentOf(const QByteArray &body)
{
    // A body that is not valid JSON comes back as discarded and is still handed on as raw bytes
    // unless blank. Valid JSON of another kind, such as 12 or [1], gives none, and so does an
    // empty body.
    const Json parsed = JsonInput::parse(body);
    if (parsed.is_object())
        return LabelDocumentInput(parsed);
    if (parsed.is_string())
        return LabelDocumentInput(QByteArray::fromStdString(parsed.get<std::string>()));
    if (parsed.is_discarded() && !body.trimmed().isEmpty())
        return LabelDocumentInput(body);
    return std::nullopt;
}

} // namespace

FillLogic::FillLogic(AppFun fun, const AppServices &services, QObject *parent)
    : QObject(parent), bus_(services.bus), locator_(services.locator)
{
    state_.fillFun = fun;
}

FillLogic::~FillLogic()
{
    // Ends the bus subscription, whose handler captures this, before the object is gone.
    onClose();
}

FillLogic *FillLogic::find(ServiceLocator &locator, AppFun fun)
{
    return locator.find<FillLogic>(appFunName(fun));
}

FillLogic *FillLogic::of(const AppServices &services, AppFun fun)
{
    if (FillLogic *logic = find(services.locator, fun))
        return logic;
    // onInit subscribes at once, so no event told after this call is missed, while onReady waits
    // for the event loop and so runs after the caller has finished its own setup. The timer has
    // logic as its context and does not fire once logic is destroyed.
    FillLogic *logic = services.locator.put(std::make_unique<FillLogic>(fun, services), appFunName(fun));
    logic->onInit();
    QTimer::singleShot(0, logic, [logic] { logic->onReady(); });
    return logic;
}

bool FillLogic::isPublicTemplate(const TemplateBean &bean)
{
    // Either mark is enough, so a template with another visibility still counts as public when
    // db_local equals kLocalPublic.
    return bean.visibility == QLatin1String("PUBLIC") || bean.db_local == kLocalPublic;
}

void FillLogic::notify()
{
    emit updateUI();
}

void FillLogic::onInit()
{
    state_.eventSubscription = bus_.onAll([this](const BusMessage &message) { handleEvent(message); });
}

void FillLogic::onReady()
{
    printerRefresh();
}

void FillLogic::onClose()
{
    state_.eventSubscription.cancel();
    state_.labelController.reset();
}

QFuture<void> FillLogic::setNewFun(AppFun fun, std::optional<TemplateBean> templateBean)
{
    // The coroutine can resume after the controller was deleted, so self is tested after a wait
    // before members are used again.
    QPointer<FillLogic> self(this);
    clearCanvas();
    state_.fillFun = fun;
    // Auto-clear starts off in the plain fill mode and on in the others; changeClearState can
    // alter it afterwards.
    state_.autoClear = fun != AppFun::fill;
    if (!templateBean) {
        // A true answer means getDefTemplate has already run initEvents itself. Only a false one
        // needs it here, or the stored label would be loaded twice.
        const bool fetched = co_await getDefTemplate();
        if (self && !fetched)
            co_await initEvents();
        co_return;
    }
    SettingWrite::logged(CacheUtil::setVariableTemplate(*templateBean, fun), "the fill's template");
    processSceneTemplate(*templateBean);
    co_await takeTemplate(std::move(*templateBean));
}

QFuture<void> FillLogic::setNewTemplate(TemplateBean templateBean)
{
    SettingWrite::logged(CacheUtil::setVariableTemplate(templateBean, state_.fillFun), "the fill's template");
    // Must run while fillTemplate still holds the previous label; after takeTemplate the new one
    // would be compared with itself and the strip would never be emptied.
    if (!isSameTemplate(templateBean))
        state_.fillRecords.clear();
    processSceneTemplate(templateBean);
    co_await takeTemplate(std::move(templateBean));
}

QFuture<void> FillLogic::takeTemplate(TemplateBean templateBean, bool keepIndex)
{
    state_.fillTemplate = std::move(templateBean);
    // Comes before loadData, which returns without loading when there is no controller.
    initController();
    co_await loadData(keepIndex);
}

QFuture<void> FillLogic::selectTemplate()
{
    if (checkTemplateSceneDialog())
        co_return;
    QPointer<FillLogic> self(this);
    const QString filter = state_.fillFun == AppFun::scan_fill ? QStringLiteral("goods") : QString();
    std::optional<TemplateBean> chosen = co_await showTemplateSceneDialog(filter, state_.fillFun);
    if (!self || !chosen)
        co_return;
    SettingWrite::logged(CacheUtil::setVariableTemplate(*chosen, state_.fillFun), "the fill's template");
    // The strip is emptied even when the same template is chosen again, unlike in setNewTemplate.
    state_.serialCounter = 0;
    state_.fillRecords.clear();
    processSceneTemplate(*chosen);
    co_await takeTemplate(std::move(*chosen));
    if (self)
        co_await scanSetting();
}

QFuture<void> FillLogic::onRefresh()
{
    co_await loadData();
}

QFuture<bool> FillLogic::getDefTemplate()
{
    // Asks the server only for the scan_fill mode, and only until its first use has been recorded.
    // True means a template arrived and is already shown; on false the caller has to load the
    // stored one.
    if (state_.fillFun != AppFun::scan_fill || CacheUtil::getFirstUsed(AppFun::scan_fill))
        co_return false;
    QPointer<FillLogic> self(this);
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("feature"), QStringLiteral("goods"));
    options.showErrorToast = false;
    QFuture<std::optional<TemplateBean>> request = netClient().get<TemplateBean>(
        QString::fromLatin1(kFeatureTemplatePath), [](const Json &data) { return TemplateBean::fromJson(data); },
        options);
    const BNLoadingResult<std::optional<TemplateBean>> answer = co_await showLoading(request, {}, true);
    // Three failures end here: the controller is gone, the loading gave no value, or the request
    // gave no template. First use is not recorded then, so a later call asks again.
    if (!self || !answer.hasValue() || !*answer.value())
        co_return false;
    SettingWrite::logged(CacheUtil::setTemplateFill(**answer.value(), AppFun::scan_fill), "the scan fill's template");
    SettingWrite::logged(CacheUtil::setFirstUsed(AppFun::scan_fill), "the scan fill's first use");
    co_await initEvents();
    co_return true;
}

QFuture<void> FillLogic::initEvents()
{
    clearCanvas();
    if (UserUtil::isLogin()) {
        // The getTemplateFill entry wins; getVariableTemplate is read only when there is none.
        std::optional<TemplateBean> stored = CacheUtil::getTemplateFill(state_.fillFun);
        if (!stored)
            stored = CacheUtil::getVariableTemplate(state_.fillFun);
        if (stored) {
            processSceneTemplate(*stored);
            co_await takeTemplate(std::move(*stored));
            co_return;
        }
    }
    // Reached when nobody is logged in or nothing is stored, to show the emptied pane. On the
    // other path loadData does the notifying.
    notify();
}

void FillLogic::clearCanvas()
{
    // The views are not told, so callers notify or load afterwards. variableRows is left as it is,
    // and without a label controller notifyTextChanged ignores edits to those rows.
    state_.fillTemplate.reset();
    state_.labelController.reset();
    state_.fillRecords.clear();
}

void FillLogic::processSceneTemplate(TemplateBean &incoming) const
{
    // Gives copies of one public template a shared open time, since isSameTemplate compares public
    // templates by that alone. If this pane shows id 7 opened at 1000, an incoming id 7 also gets
    // 1000. Otherwise the other modes' panes are searched for the same id, and the first with a
    // non-zero time supplies it. With no match the incoming time stays, and zero is replaced by
    // the current time.
    if (!isPublicTemplate(incoming))
        return;
    const std::optional<TemplateBean> &current = state_.fillTemplate;
    if (current && isPublicTemplate(*current) && current->id == incoming.id) {
        incoming.openTime = current->openTime;
    } else {
        for (AppFun fun : state_.funList) {
            const FillLogic *other = fun == state_.fillFun ? nullptr : find(locator_, fun);
            if (!other)
                continue;
            const std::optional<TemplateBean> &shown = other->state().fillTemplate;
            if (shown && isPublicTemplate(*shown) && shown->openTime != 0 && shown->id == incoming.id) {
                incoming.openTime = shown->openTime;
                break;
            }
        }
    }
    if (incoming.openTime == 0)
        incoming.openTime = TimeUtil::now_timestamp();
}

bool FillLogic::isSameTemplate(const TemplateBean &other) const
{
    if (!state_.fillTemplate)
        return false;
    const TemplateBean &mine = *state_.fillTemplate;
    // Public templates match by open time alone. Others match by ids when both sides have at least
    // one, and then db_id and id must both agree: a bean with only id 7 differs from one with id 7
    // and a db_id. Without ids on both sides the open time decides again.
    if (isPublicTemplate(mine))
        return mine.openTime == other.openTime;
    const auto hasIdentity = [](const TemplateBean &bean) { return !bean.db_id.isEmpty() || !bean.id.isEmpty(); };
    if (hasIdentity(mine) && hasIdentity(other))
        return mine.db_id == other.db_id && mine.id == other.id;
    return mine.openTime == other.openTime;
}

void FillLogic::initController()
{
    // An existing controller is kept, so code that needs a fresh one of the template's size has to
    // reset it first.
    if (!state_.fillTemplate || state_.labelController)
        return;
    MivoraControllerArgs args = TemplateEditor::mivoraControllerArgs(*state_.fillTemplate);
    args.copyNodes = TemplateHelper::copyNodes();
    state_.labelController = std::make_unique<MivoraController>(args);
    state_.labelController->config = std::make_shared<MivoraConfig>();
}

QFuture<void> FillLogic::loadJsonData()
{
    QPointer<FillLogic> self(this);
    // A copy, because fillTemplate can be replaced or cleared while the download is awaited. Both
    // fillTemplate and labelController must be set on entry, which loadData checks.
    const TemplateBean bean = *state_.fillTemplate;
    MivoraImportOptions options;
    options.backgroundImageURL = bean.background;
    options.fontsMissing = [self](const QList<Json> &fonts) {
        if (self)
            self->downloadFonts(fonts);
    };
    // A document that cannot be read leaves an empty label of the template's size, never the label shown before.
    const auto emptyLabel = [this] {
        // The reset has to come first, since initController does nothing while a controller
        // exists.
        state_.labelController.reset();
        initController();
    };
    const auto load = [&](const LabelDocumentInput &document) {
        const QString error = state_.labelController->importJson(document, options);
        if (error.isEmpty())
            return;
        qWarning("the fill label %s opens empty: %s", qUtf8Printable(bean.title), qUtf8Printable(error));
        emptyLabel();
        AppOverlay::toastKey(QStringLiteral("hint_template_unreadable"));
    };
    // A document carried in the template itself wins over the link and needs no download.
    if (bean.editJsonString && !bean.editJsonString->isEmpty()) {
        load(*bean.editJsonString);
        co_return;
    }
    if (bean.link.isEmpty())
        co_return;
    // The first attempt is silent; only a second failure is shown.
    const auto fetch = [](QString url) -> QFuture<std::optional<QByteArray>> {
        std::optional<QByteArray> body = co_await netClient().getSimple(url, false);
        if (!body)
            body = co_await netClient().getSimple(url, true);
        co_return body;
    };
    const BNLoadingResult<std::optional<QByteArray>> fetched = co_await showLoading(fetch(bean.link));
    // clearCanvas may have dropped the label during the download, and load would then use a null
    // controller.
    if (!self || !state_.labelController)
        co_return;
    // Stays empty when the loading fails, both attempts return nothing, or documentOf rejects the
    // body; each of these ends in the blank label.
    std::optional<LabelDocumentInput> document;
    if (fetched.hasValue() && *fetched.value())
        document = documentOf(**fetched.value());
    if (document)
        load(*document);
    else
        emptyLabel();
}

void FillLogic::downloadFonts(const QList<Json> &fonts)
{
    QList<LvFontFamily> families;
    for (const Json &font : fonts)
        families << LvFontFamily::fromJson(font);
    QPointer<FillLogic> self(this);
    // The views are refreshed whatever the dialog answers, as its result is not read.
    showMissingFontDialog(families).then(QCoreApplication::instance(), [self](const auto &) {
        if (self)
            self->notify();
    });
}

void FillLogic::checkLocal()
{
    TemplateBean &bean = *state_.fillTemplate;
    // Looks up the missing db_id of a non-public template known only by its id. isSameTemplate
    // compares both ids, so the label then matches beans that carry the local one too.
    if (bean.id.isEmpty() || !bean.db_id.isEmpty() || bean.visibility == QLatin1String("PUBLIC"))
        return;
    if (const std::optional<TemplateBean> row = LocalTemplates::queryOne(bean.id))
        bean.db_id = row->db_id;
}

QFuture<void> FillLogic::loadData(bool keepIndex)
{
    if (!state_.fillTemplate || !state_.labelController)
        co_return;
    QPointer<FillLogic> self(this);
    co_await loadJsonData();
    // Checked a second time because the label may have been cleared while the document was
    // loading.
    if (!self || !state_.fillTemplate || !state_.labelController)
        co_return;
    checkLocal();
    MivoraController &controller = *state_.labelController;
    // Everything from here on reads the imported document, so it has to follow loadJsonData.
    // notify comes last, when the rows and flags already belong to the new label.
    state_.loadedValues = controller.getAllVariableValue();
    assembleWrapperVariables(keepIndex);
    state_.hasSerial = controller.isIncludeSerialNumber();
    state_.printRedBlack = controller.hasRedColorNode();
    state_.serialCounter = 0;
    notify();
}

std::optional<QString> FillLogic::nodeText(const LabelCanvasNode &node)
{
    // The date and serial casts precede the plain text one, so a node that is also an LvTextNode
    // still gets its composed text. A serial with prefix A, index text 007 and no suffix gives
    // A007. A date that cannot be formatted gives the error hint, and a node of no listed type
    // gives none.
    if (const auto *date = dynamic_cast<const LvDateTimeNode *>(&node)) {
        const QString pattern = LabelUtils::dateFormatCompose(date->dateFormat(), date->timeFormat());
        return LabelUtils::dateTimeFormat(pattern, date->dateTime())
            .value_or(LocaleTextUtil::text(QStringLiteral("hint_time_error")));
    }
    if (const auto *serial = dynamic_cast<const LvSerialNode *>(&node))
        return serial->prefix().value_or(QString()) + serial->serialIndexText() + serial->suffix().value_or(QString());
    if (const auto *text = dynamic_cast<const LvTextNode *>(&node))
        return text->LvTextNode::text();
    if (const auto *barcode = dynamic_cast<const BarcodeNode *>(&node))
        return barcode->content;
    return std::nullopt;
}

void FillLogic::assembleWrapperVariables(bool keep)
{
    if (!state_.labelController)
        return;
    const MivoraController &controller = *state_.labelController;
    QList<WrapperVariableBean> rows;
    for (const LvVariableLinkPtr &link : controller.variableLinks) {
        const std::optional<QList<LabelNodePtr>> nodes = controller.getVariableNodes(link);
        // A variable with no node on the label gets no row, so row indexes need not match
        // positions in variableLinks.
        if (!nodes || nodes->isEmpty())
            continue;
        const LabelNodePtr &first = nodes->first();
        std::optional<QString> text = first->varValue();
        if (!text)
            text = nodeText(*first);
        rows << WrapperVariableBean{link, text, false};
    }
    if (keep && !state_.variableRows.isEmpty()) {
        for (WrapperVariableBean &row : rows) {
            // Old rows are matched by variable name, not by position, so a scan mark follows its
            // variable when the saved label has reordered, added or dropped some. Only the mark is
            // carried over; texts come from the label, and marked rows start without one.
            const auto old = std::find_if(state_.variableRows.cbegin(), state_.variableRows.cend(),
                                          [&](const WrapperVariableBean &before) {
                                              return before.variableLink && before.variableLink->variable == row.variableLink->variable;
                                          });
            if (old == state_.variableRows.cend())
                continue;
            row.scanInput = old->scanInput;
            if (row.scanInput)
                row.text.reset();
        }
    }
    state_.variableRows = rows;
    // Counts as an edit, so a print handed over earlier no longer finds the rows as it left them.
    ++rowEdits_;
    emit rowsChanged();
}

void FillLogic::setRowText(int index, const std::optional<QString> &text)
{
    // The index is not checked here, so callers must pass a valid one. A missing text stays
    // missing in the row, while the label gets an empty string.
    WrapperVariableBean &row = state_.variableRows[index];
    row.text = text;
    ++rowEdits_;
    if (state_.labelController && row.variableLink)
        state_.labelController->updateVariableValue(row.variableLink->variable, text.value_or(QString()));
}

void FillLogic::notifyTextChanged(int index, const QString &text)
{
    if (!state_.labelController || index < 0 || index >= state_.variableRows.size())
        return;
    setRowText(index, text);
}

void FillLogic::onFocusChanged(bool focused)
{
    state_.rowFocused = focused;
    notify();
}

void FillLogic::changeClearState(bool value)
{
    if (value == state_.autoClear)
        return;
    state_.autoClear = value;
    notify();
}

void FillLogic::onChangeDirection(int value)
{
    state_.printDirection = value;
    notify();
}

void FillLogic::onChangeMirror(int value)
{
    state_.printMirror = value;
    notify();
}

void FillLogic::onRedBlack(bool value)
{
    state_.printRedBlack = value;
    notify();
}

// The scale moves by repeated addition on purpose: ten steps up from 1.0 land just above 2.0.
void FillLogic::onImageBig()
{
    // Tested before the step, so 1.9 may still grow. The tenth step from 1.0 gives about
    // 2.000000000000001, which blocks the next; a result of 2.0 or less would let the scale reach
    // 2.1.
    if (state_.previewScale > kMaxScaleToGrow)
        return;
    state_.previewScale += kScaleStep;
    notify();
}

void FillLogic::onImageSmall()
{
    // Rounding matters here too: eight steps down from 1.0 give about 0.20000000000000015, not
    // below 0.2, so a ninth is allowed and the scale ends near 0.1.
    if (state_.previewScale < kMinScaleToShrink)
        return;
    state_.previewScale -= kScaleStep;
    notify();
}

void FillLogic::onImageFit()
{
    // An exact comparison is enough: a scale that misses 1.0 by a rounding error is simply set to
    // 1.0.
    if (state_.previewScale == 1.0)
        return;
    state_.previewScale = 1.0;
    notify();
}

void FillLogic::onDragVertical(double distance)
{
    state_.previewHeight =
        std::clamp(state_.previewHeight + distance, FillState::kMinPreviewHeight, FillState::kMaxPreviewHeight);
    notify();
}

QString FillLogic::getFunText() const
{
    switch (state_.fillFun) {
    case AppFun::scan_fill: return LocaleTextUtil::text(QStringLiteral("print_commodity_label"));
    case AppFun::scan_gun: return LocaleTextUtil::text(QStringLiteral("print_scan_gun"));
    default: return LocaleTextUtil::text(QStringLiteral("print_fill"));
    }
}

QString FillLogic::getTipText() const
{
    switch (state_.fillFun) {
    case AppFun::scan_fill: return LocaleTextUtil::text(QStringLiteral("hint_input_template_commodity"));
    case AppFun::scan_gun: return LocaleTextUtil::text(QStringLiteral("hint_input_template_gun"));
    default: return LocaleTextUtil::text(QStringLiteral("hint_input_template_content"));
    }
}

void FillLogic::onPrinter()
{
    QPointer<FillLogic> self(this);
    showPrinterDialog().then(QCoreApplication::instance(), [self](const std::optional<bool> &chosen) {
        // A false or missing answer leaves printerReady as it was.
        if (self && chosen && *chosen)
            self->printerRefresh();
    });
}

void FillLogic::printerRefresh()
{
    QPointer<FillLogic> self(this);
    // The answer arrives later; until then printerReady keeps its previous value.
    CurrentPrinter::instance().canSet().then(QCoreApplication::instance(), [self](bool ready) {
        if (!self)
            return;
        self->state_.printerReady = ready;
        self->notify();
    });
}

void FillLogic::handleEvent(const BusMessage &message)
{
    const std::optional<TemplateBean> &shown = state_.fillTemplate;
    if (const auto *closed = message.as<TemplateFillCloseEvent>()) {
        // Only a label opened from the editor tab is closed this way: both beans must carry
        // kFromEditorTab as their origin, besides being the same template.
        if (shown && closed->data && isSameTemplate(*closed->data) && closed->data->editOrigin == shown->editOrigin
            && shown->editOrigin == kFromEditorTab) {
            clearCanvas();
            notify();
        }
    } else if (const auto *deleted = message.as<TemplateFillDeleteEvent>()) {
        if (shown && deleted->data && isSameTemplate(*deleted->data))
            initEvents();
    } else if (const auto *saved = message.as<TemplateFillUpdateEvent>()) {
        if (!shown || !saved->data || !isSameTemplate(*saved->data))
            return;
        // A saved template whose customized is not 1 is not taken over; the pane starts again from
        // what is stored for the mode.
        if (saved->data->customized != 1) {
            initEvents();
            return;
        }
        TemplateBean updated = *saved->data;
        processSceneTemplate(updated);
        state_.fillTemplate = std::move(updated);
        state_.serialCounter = 0;
        initController();
        // Passing true keeps the scan marks on rows whose variables survived the save.
        loadData(true);
    } else if (message.is<UserChangeEvent>()) {
        state_.fillRecords.clear();
        // The pointer is passed as a parameter so that it is copied into the coroutine's frame. A
        // capture would live in the temporary lambda, which is gone once this statement ends,
        // while the coroutine may still be waiting.
        [](QPointer<FillLogic> self) -> QFuture<void> {
            if (UserUtil::isLogin() && co_await self->getDefTemplate())
                co_return;
            if (self)
                co_await self->initEvents();
        }(this);
    }
}
