/*
 * Carries a label from the opening of the publishing dialog to its registration in the public
 * gallery. onStart fills `state` from the template, onReady starts the two loads, and the choice
 * methods change `state` and emit updateUI so the page redraws from it. onUpload checks the
 * choices, settles between update and new entry, and runs saveData, which uploads the parts before
 * posting publishBody. The methods that wait for a dialog or an upload are coroutines: this object
 * may be destroyed meanwhile, so they hold a QPointer to it and return once it is null.
 */
#include "views/template/upload/template_upload_logic.h"

#include "app/net/net_client.h"
#include "app/net/net_response.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_events.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/template_util.h"
#include "async/future_await.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_image_controller.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

constexpr const char *kPublic = "PUBLIC";

std::string utf8(const QString &value)
{
    return value.toStdString();
}

// Searches depth first, a node before its children, and returns null when no node has `id`. The
// pointer leads into `tree` itself, so it holds only while that list is unchanged.
const ClassificationBean *findClassification(const QList<ClassificationBean> &tree, const QString &id)
{
    for (const ClassificationBean &node : tree) {
        if (node.id == id)
            return &node;
        if (const ClassificationBean *found = findClassification(node.children, id))
            return found;
    }
    return nullptr;
}

} // namespace

TemplateUploadLogic::TemplateUploadLogic(Catalogues &catalogues, EventBus &bus, OverlayManager &overlay, QObject *parent)
    : QObject(parent), catalogues_(catalogues), bus_(bus), overlay_(overlay)
{
    state.titleController = new BNTextController(this);
    state.featureController = new BNTextController(this);
    state.imageController = new PreviewImageController(this);
}

TemplateUploadLogic::~TemplateUploadLogic() = default;

void TemplateUploadLogic::toast(const char *key) const
{
    overlay_.showToast(LocaleTextUtil::text(key));
}

void TemplateUploadLogic::onStart(const TemplateBean &templateBean)
{
    state.templateBean = templateBean;
    state.titleController->setText(templateBean.title);
    // Splitting an empty string would give one empty name, so it is skipped; "red,sale" gives two
    // names.
    if (!templateBean.labels.isEmpty())
        state.tagList = templateBean.labels.split(QLatin1Char(','));
    sortData();
    // The second-level choices are there from the start, so a label already in a classification with
    // children can change its second level without choosing the first again.
    if (!state.category1.id.isEmpty()) {
        // The children come from the catalogue tree, by id. If the tree lacks the id, the
        // second-level list stays empty and onCategory2 answers with a toast.
        const QList<ClassificationBean> &tree = catalogues_.classification_structures.get();
        if (const ClassificationBean *first = findClassification(tree, state.category1.id))
            state.category2List = first->children;
    }
    notifyTextChanged();
}

void TemplateUploadLogic::onReady()
{
    // Neither future is waited for: each load emits updateUI when its own answer arrives, in
    // whatever order. Only the tag load shows the loading overlay.
    loadData();
    getTagList();
}

QFuture<void> TemplateUploadLogic::loadData()
{
    // Without a specification there is nothing to ask for, and the consumable's section stays off
    // the page.
    const QString specification = state.templateBean.metadata.specification_id;
    if (specification.isEmpty())
        return QtFuture::makeReadyFuture();
    NetClient::Options options;
    options.queryParameters.addQueryItem(QStringLiteral("specification"), specification);
    return NetClient::instance()
        .get<ConsumableBean>(QString::fromLatin1(consumablesPath),
                             [](const NetClient::Json &data) { return ConsumableBean::fromJson(data); }, options)
        .then(this, [this](const std::optional<ConsumableBean> &consumable) {
            if (!consumable)
                return;
            state.consumable = *consumable;
            emit updateUI();
        });
}

QFuture<void> TemplateUploadLogic::getTagList()
{
    auto load = NetClient::instance().get<QList<FeatureBean>>(QString::fromLatin1(tagListPath), [](const NetClient::Json &data) {
        QList<FeatureBean> features;
        for (const NetClient::Json &one : data.is_array() ? data : NetClient::Json::array())
            features << FeatureBean::fromJson(one);
        return features;
    });
    return showLoading(load).then(this, [this](const BNLoadingResult<std::optional<QList<FeatureBean>>> &loaded) {
        // Two layers are opened, the overlay's result and then the request's own optional; if
        // either is empty, the features stay as they were.
        if (!loaded.value() || !*loaded.value())
            return;
        state.features = **loaded.value();
        emit updateUI();
    });
}

void TemplateUploadLogic::sortData()
{
    const QList<ClassificationBean> &classifications = state.templateBean.classifications;
    // The first level is the entry without a parent, the second the one whose parent is that
    // entry's id, whatever their order: with 7 (parent 3) and 3 (no parent), 3 comes first and 7
    // second. Without a top entry neither is set, and onUpload refuses until one is chosen.
    const auto first = std::find_if(classifications.begin(), classifications.end(),
                                    [](const ClassificationBean &one) { return one.parent.isEmpty(); });
    if (first == classifications.end())
        return;
    state.category1 = *first;
    const auto second = std::find_if(classifications.begin(), classifications.end(),
                                     [&](const ClassificationBean &one) { return one.parent == first->id; });
    if (second != classifications.end())
        state.category2 = *second;
}

void TemplateUploadLogic::onFeature(const FeatureBean &feature)
{
    // Tags are matched by name. With red and sale chosen, tapping red leaves sale, and tapping it
    // again gives sale,red. removeAll also takes out a name that stood twice.
    if (state.tagList.contains(feature.name))
        state.tagList.removeAll(feature.name);
    else
        state.tagList << feature.name;
    notifyTextChanged();
    emit updateUI();
}

bool TemplateUploadLogic::isFeatureSelected(const FeatureBean &feature) const
{
    return state.tagList.contains(feature.name);
}

QString TemplateUploadLogic::featureLabel() const
{
    return state.tagList.join(QLatin1Char(','));
}

void TemplateUploadLogic::notifyTextChanged()
{
    state.featureController->setText(featureLabel());
}

QFuture<void> TemplateUploadLogic::onCategory1(QWidget *anchor)
{
    // Both may be destroyed during the waits below. A rebuild of the page alone replaces the
    // tapped box, and `at` then turns null instead of dangling.
    QPointer<TemplateUploadLogic> self(this);
    QPointer<QWidget> at(anchor);
    Catalogues &catalogues = catalogues_;
    if (!catalogues.loaded.classifications)
        co_await showLoading(catalogues.loadClassifications().then([] { return true; }));
    if (!self)
        co_return;
    if (catalogues.classification_structures.get().isEmpty()) {
        toast("empty_classification");
        co_return;
    }
    const std::optional<ClassificationBean> chosen =
        co_await showClassificationChoiceDialog(at, state.category1, catalogues.classification_structures.get());
    if (!self || !chosen)
        co_return;
    state.category1 = *chosen;
    // The old second level belonged to the old parent, so it is replaced too: by the first child,
    // or by an empty bean, which hides the second box and keeps it out of the publication.
    state.category2List = chosen->children;
    state.category2 = state.category2List.isEmpty() ? ClassificationBean() : state.category2List.constFirst();
    emit updateUI();
}

QFuture<void> TemplateUploadLogic::onCategory2(QWidget *anchor)
{
    if (state.category2List.isEmpty()) {
        toast("empty_classification");
        co_return;
    }
    QPointer<TemplateUploadLogic> self(this);
    const std::optional<ClassificationBean> chosen =
        co_await showClassificationChoiceDialog(anchor, state.category2, state.category2List);
    if (!self || !chosen)
        co_return;
    state.category2 = *chosen;
    emit updateUI();
}

void TemplateUploadLogic::onImageBig()
{
    state.imageController->zoomIn();
}

void TemplateUploadLogic::onImageSmall()
{
    state.imageController->zoomOut();
}

void TemplateUploadLogic::onImageFit()
{
    state.imageController->resetZoom();
}

QSizeF TemplateUploadLogic::size() const
{
    return {state.templateBean.width, state.templateBean.height};
}

void TemplateUploadLogic::onCancel()
{
    dismissTemplateUploadDialog();
}

bool TemplateUploadLogic::isPublished() const
{
    const TemplateBean &bean = state.templateBean;
    // A local record, one that is not public or one without an id can only be published as a new
    // entry.
    return bean.db_local != 1 && bean.visibility == QLatin1String(kPublic) && !bean.id.isEmpty();
}

QFuture<bool> TemplateUploadLogic::onUpload()
{
    // The refusals come before any question or upload. Only the first level is required, and a
    // title of spaces counts as empty.
    if (state.category1.id.isEmpty()) {
        toast("hint_classification");
        co_return false;
    }
    if (state.titleController->text().trimmed().isEmpty()) {
        toast("hint_template_name");
        co_return false;
    }
    QPointer<TemplateUploadLogic> self(this);
    bool update = false;
    if (isPublished()) {
        BNMessageAlertOptions options;
        options.title = LocaleTextUtil::text("generic_tip");
        options.negativeText = LocaleTextUtil::text("generic_modify");
        const std::optional<BNDialogButtonType> answer =
            co_await BNDialogHelper::showMessageAlertDialog(LocaleTextUtil::text("dialog_template_update"), LocaleTextUtil::text("dialog_save_another"), options);
        if (!self || !answer)
            co_return false;
        // The negative button carries the modify text and means updating the existing entry; the
        // positive one saves another. Closing the question without an answer has already ended the
        // upload above.
        update = *answer == BNDialogButtonType::negative;
    }
    const BNLoadingResult<bool> saved = co_await showLoading(saveData(update));
    if (!self || !saved.value() || !*saved.value())
        co_return false;
    toast("success_upload");
    // The deepest chosen level is announced: with 3 and 7 chosen the event carries 7, with 3 alone
    // it carries 3. This object is not used after the dismissal below.
    bus_.fire(SceneRefreshEvent{state.category2.id.isEmpty() ? state.category1.id : state.category2.id});
    dismissTemplateUploadDialog();
    co_return true;
}

QFuture<bool> TemplateUploadLogic::saveData(bool update)
{
    // A copy in the coroutine frame, so the uploads read data that does not depend on this object
    // staying alive.
    const TemplateBean bean = state.templateBean;
    if (!bean.editCoverData || bean.editCoverData->isEmpty() || !bean.editJsonString || bean.editJsonString->isEmpty())
        co_return false;
    QPointer<TemplateUploadLogic> self(this);
    // Background bytes that fail to upload end the publication: the gallery template would lose its background.
    const std::optional<QString> background = co_await TemplateUtil::backgroundAddress(bean, true);
    if (!self || !background)
        co_return false;
    // The uploads run one after another, and an empty address marks a failed one. A failure ends
    // the method here, before anything is posted to the gallery.
    const QString cover = co_await RequestUploadClient::uploadFileData(*bean.editCoverData, QStringLiteral("cover.png"));
    if (!self || cover.isEmpty())
        co_return false;
    const QString link = co_await RequestUploadClient::uploadFileData(*bean.editJsonString, QStringLiteral("link.json"));
    if (!self || link.isEmpty())
        co_return false;
    const std::optional<NetResponse> answer =
        co_await NetClient::instance().post<NetResponse>(QString::fromLatin1(publishPath), publishBody(update, *background, cover, link));
    co_return answer && answer->err == 0;
}

TemplateUploadLogic::Json TemplateUploadLogic::publishBody(bool update, const QString &background, const QString &cover,
                                                          const QString &link) const
{
    const TemplateBean &bean = state.templateBean;
    Json metadata = Json::object();
    if (!bean.specification_id.isEmpty())
        metadata["specification_id"] = utf8(bean.specification_id);
    metadata["shape"] = bean.type == 0 ? "RECTANGLE" : "CIRCLE";
    metadata["width"] = double(bean.width);
    metadata["height"] = double(bean.height);
    metadata["background"] = utf8(background);
    metadata["column_count"] = bean.column_count;
    metadata["column_gap"] = double(bean.column_gap);

    Json body = Json::object();
    // saveData and this method can be called without onUpload, so the right to update is tested
    // again before the id is sent.
    if (update && isPublished())
        body["id"] = utf8(bean.id);
    body["title"] = utf8(state.titleController->text().trimmed());
    body["edition"] = {{"cover", utf8(cover)}, {"link", utf8(link)}};
    // These tags came with the template; the ones chosen in the dialog go out below as `tag_list`.
    // Either key is left out when its list is empty.
    if (!bean.tags.isEmpty()) {
        Json tags = Json::array();
        for (const TemplateTagBean &tag : bean.tags)
            tags.push_back(utf8(tag.name));
        body["tags"] = std::move(tags);
    }
    Json classifications = Json::array();
    // The first level goes before the second, and an unset one is skipped: [3, 7], or just [3].
    for (const ClassificationBean *chosen : {&state.category1, &state.category2}) {
        if (!chosen->id.isEmpty())
            classifications.push_back(utf8(chosen->id));
    }
    body["classifications"] = std::move(classifications);
    body["metadata"] = std::move(metadata);
    body["visibility"] = kPublic;
    body["customized"] = bean.customized;
    body["variables"] = utf8(bean.variables);
    if (!state.tagList.isEmpty()) {
        Json tagList = Json::array();
        for (const QString &name : state.tagList)
            tagList.push_back(utf8(name));
        body["tag_list"] = std::move(tagList);
    }
    return body;
}
