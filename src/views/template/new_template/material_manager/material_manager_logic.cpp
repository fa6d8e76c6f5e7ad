/*
 * Holds one state object, the material list with the chosen ids, and emits updateUI whenever a
 * method changes it, so a view can redraw from state() alone. Work that waits is built as a chain
 * of futures with this object as context, which runs the steps in its thread. A server call comes
 * first and the local list changes after it succeeds, so a refused request leaves the list as it
 * was. Closing passes the current list to the dialog's static dismiss.
 */
#include "views/template/new_template/material_manager/material_manager_logic.h"

#include "app/net/net_client.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/image_utils.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/pick_util.h"
#include "app/utils/time_util.h"
#include "design/bn_dialog_helper.h"
#include "print/pdf_image_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"
#include "views/template/new_template/material_manager/material_manager_dialog.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Lets a branch that ends early return the same type as one that still waits, as a lambda passed
// to then must have one return type before unwrap flattens it.
QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

QFuture<bool> failed()
{
    return QtFuture::makeReadyFuture(false);
}

} // namespace

// The list is taken as given: no add tile is put in here, so the caller supplies it in front.
MaterialManagerLogic::MaterialManagerLogic(QList<IconBean> members, QObject *parent) : QObject(parent)
{
    state_.materials = std::move(members);
}

// Ids stay unique because onAllSelection and allSelected compare the number of ids with the number
// of materials. That count leaves out the add tile, so this expects a real material.
void MaterialManagerLogic::onAddSelection(const IconBean &member)
{
    if (state_.selectedIds.contains(member.id))
        return;
    state_.selectedIds.append(member.id);
    emit updateUI();
}

void MaterialManagerLogic::onRemoveSelection(const IconBean &member)
{
    // removeAll returns how many entries went, so a member that was not chosen causes no redraw.
    if (state_.selectedIds.removeAll(member.id) > 0)
        emit updateUI();
}

void MaterialManagerLogic::onAllSelection()
{
    // A toggle decided by size: with 3 materials and 3 ids it clears, with 2 ids it appends the
    // missing one. With no materials 0 equals 0, and clearing the empty list does no harm.
    if (state_.selectedIds.size() == state_.materialCount()) {
        state_.selectedIds.clear();
    } else {
        for (const IconBean &member : std::as_const(state_.materials)) {
            if (!MaterialManagerState::isAddTile(member) && !state_.selectedIds.contains(member.id))
                state_.selectedIds.append(member.id);
        }
    }
    emit updateUI();
}

QFuture<void> MaterialManagerLogic::onDeleteMaterial()
{
    if (state_.selectedIds.isEmpty())
        return done();
    BNMessageAlertOptions options;
    options.warning = true;
    return BNDialogHelper::showMessageAlertDialog(LocaleTextUtil::text("dialog_material_alert_msg"), LocaleTextUtil::text("generic_delete"), options)
        .then(this,
              [this](std::optional<BNDialogButtonType> pressed) {
                  // The answer is optional, and an empty one differs from positive too, so a
                  // dismissed question counts as a no.
                  if (pressed != BNDialogButtonType::positive)
                      return done();
                  return showLoading(removeSelected()).then(this, [this](const BNLoadingResult<bool> &removed) {
                      // An absent value and false both stop here, with the selection kept so that
                      // the user can try again.
                      if (removed.value() != true)
                          return;
                      AppOverlay::toastKey(QStringLiteral("success_delete"));
                      // Takes the ids out and empties the selection in one step, so that no chosen
                      // id outlives its material when updateUI is emitted.
                      const QStringList gone = std::exchange(state_.selectedIds, {});
                      state_.materials.removeIf([&gone](const IconBean &member) {
                          return !MaterialManagerState::isAddTile(member) && gone.contains(member.id);
                      });
                      emit updateUI();
                  });
              })
        .unwrap();
}

QFuture<bool> MaterialManagerLogic::removeSelected()
{
    Json ids = Json::array();
    // The ids are copied into the body before the request starts, for example {"ids": ["7", "9"]}.
    for (const QString &id : std::as_const(state_.selectedIds))
        ids.push_back(id.toStdString());
    // Only a plain true means the server removed them; anything else keeps the dialog as it was.
    return netClient()
        .post<Json>(QLatin1String(removePath), Json{{"ids", ids}})
        .then([](const std::optional<Json> &data) { return data && data->is_boolean() && data->get<bool>(); });
}

QFuture<void> MaterialManagerLogic::onAddMaterial()
{
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked)
        return done();
    ImageEditBean edit;
    edit.type = ImageEditBean::kRectangle;
    edit.data = picked->bytes;
    return showImageEditDialog(QVariant::fromValue(edit))
        .then(this,
              [this](const QVariant &answer) {
                  // An editor closed without a result gives a value of another type or none, and
                  // nothing is added.
                  if (!answer.canConvert<ImageEditInfo>())
                      return done();
                  return showLoading(addMaterialHandle(answer.value<ImageEditInfo>().data))
                      .then([](const BNLoadingResult<bool> &) {});
              })
        .unwrap();
}

// Failure travels down the chain as an empty value: no cutout becomes an empty array, that an
// empty link, that an empty optional, and the last step turns it into false. Later steps still run
// but do no work.
QFuture<bool> MaterialManagerLogic::addMaterialHandle(const QByteArray &bytes)
{
    // This step runs before any future exists, so the caller waits for it.
    const PdfImageUtil::Bytes blackAndWhite = PdfImageUtil::threshold(bytes, thresholdValue);
    if (!blackAndWhite)
        return failed();
    // Taken once and captured, since a second call could give another time and the upload and the
    // registration must share the name.
    const QString name = newMaterialName();
    return ImageUtils::cutoutPictures2(*blackAndWhite)
        .then(this,
              [](const std::optional<QByteArray> &cutout) {
                  if (!cutout)
                      return QtFuture::makeReadyFuture(QByteArray());
                  return ImageUtils::copyReduce(*cutout);
              })
        .unwrap()
        .then(this,
              [name](const QByteArray &reduced) {
                  if (reduced.isEmpty())
                      return QtFuture::makeReadyFuture(QString());
                  return RequestUploadClient::uploadFileData(reduced, name);
              })
        .unwrap()
        .then(this,
              [name](const QString &link) {
                  if (link.isEmpty())
                      return QtFuture::makeReadyFuture(std::optional<IconBean>());
                  return registerMaterial(link, name);
              })
        .unwrap()
        .then(this, [this](const std::optional<IconBean> &material) {
            if (!material)
                return false;
            // Index 1 is right behind the add tile; the minimum gives 0 for an empty list, where
            // inserting at 1 would be out of range.
            state_.materials.insert(std::min<qsizetype>(1, state_.materials.size()), *material);
            emit updateUI();
            AppOverlay::toastKey(QStringLiteral("dialog_material_add_success"));
            return true;
        });
}

void MaterialManagerLogic::onCloseDialog()
{
    MaterialManagerDialog::dismiss(state_.materials);
}

QString MaterialManagerLogic::newMaterialName()
{
    return QString::number(TimeUtil::now_timestamp()) + QStringLiteral(".png");
}

QFuture<std::optional<IconBean>> MaterialManagerLogic::registerMaterial(const QString &link, const QString &name)
{
    const Json body{{"link", link.toStdString()}, {"type", materialType}, {"name", name.toStdString()}};
    return netClient().post<Json>(QLatin1String(modifyPath), body).then([](const std::optional<Json> &data) {
        if (!data || !data->is_object())
            return std::optional<IconBean>();
        const IconBean material = IconBean::fromArtifactsJson(*data);
        // A material without an id counts as not registered, because selection and removal both
        // work by id.
        return material.id.isEmpty() ? std::optional<IconBean>() : std::optional<IconBean>(material);
    });
}
