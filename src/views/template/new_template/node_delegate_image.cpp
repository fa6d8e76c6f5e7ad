/*
 * Carries out the image actions of the editor: making, replacing, cropping, cutting out and
 * re-dithering a picture, and adding it to the user's materials. An action takes a HeldNode first,
 * runs its slow part behind the loading overlay, and in a continuation on the application object's
 * thread locks the node again before changing it. Pictures are kept in the node as base64: the
 * original in content, the crop in the clip content, and the black and white, dithered or cut-out
 * result in the effect content. dealEffectImage makes the effect for all but the cutout, and track
 * keeps the latest action's future.
 */
#include "views/template/new_template/node_delegate.h"

#include "app/net/request_upload_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/image_utils.h"
#include "app/utils/pick_util.h"
#include "app/utils/user_util.h"
#include "async/handed_back.h"
#include "ostrel/label_utils.h"
#include "ostrel/lv_image.h"
#include "print/pdf_image_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_image_node.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"
#include "views/template/new_template/material_manager/material_manager_logic.h"
#include "views/template/new_template/new_template_state.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

using Bytes = std::optional<QByteArray>;

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Text that does not decode becomes empty bytes, which callers handle as a picture without
// content.
QByteArray decoded(const QByteArray &text)
{
    return LvImage::decodeBase64(text).value_or(QByteArray());
}

// The node as the editor still holds it: an action finishing after the node was deleted or the tab closed
// leaves everything alone.
struct HeldNode {
    QPointer<MivoraController> controller;
    std::weak_ptr<MvImageNode> node;

    HeldNode(MivoraController &owner, MvImageNode &image) : controller(&owner)
    {
        // The action gets a plain reference, so the owning pointer is looked up in the
        // controller's list by address. A node that is not in the list leaves the weak pointer
        // empty, and lock then always gives null.
        for (const auto &candidate : owner.nodes) {
            if (candidate.get() == &image) {
                node = std::dynamic_pointer_cast<MvImageNode>(candidate);
                break;
            }
        }
    }
    // The controller is tested first: it may be gone while something else still shares the node,
    // and the continuations use it right after a successful lock.
    std::shared_ptr<MvImageNode> lock() const { return controller ? node.lock() : nullptr; }
};

// The node's size before a new picture: its own, else the size of the picture it shows.
QSizeF currentBox(const ImageNode &node)
{
    return node.size.value_or(node.bundleSize());
}

template <class T>
QFuture<std::optional<T>> loading(QFuture<std::optional<T>> operation)
{
    // Folds two levels of optional into one, so an overlay that ends without a value and an
    // operation that yields none look the same to the caller: no result, change nothing.
    return showLoading(std::move(operation)).then([](const BNLoadingResult<std::optional<T>> &result) {
        return result.value().value_or(std::optional<T>());
    });
}

} // namespace

QFuture<void> NodeDelegate::track(QFuture<void> action)
{
    // Only the newest action is remembered. Replacing the future does not cancel the earlier
    // action, which still runs to its end.
    lastImageAction_ = action;
    return action;
}

QSizeF NodeDelegate::imageToNodeSize(const QSizeF &box, const QByteArray &bytes)
{
    const QSize picture = PdfImageUtil::imageSize(bytes);
    // Bytes without a readable size would give no aspect ratio to work with, so the box is kept as
    // it is.
    if (picture.isEmpty())
        return box;
    return LabelUtils::sizeZoom(QSizeF(picture), box, true);
}

// The node is read before this returns and the worker gets its own copy of the bytes, so the
// pointer need not outlive the call. Callers must still lock the node again before storing the
// result.
QFuture<Bytes> NodeDelegate::dealEffectImage(const std::optional<QByteArray> &imageBytes, const ImageNode *node,
                                             std::optional<NodeImageEffectType> type, std::optional<double> value)
{
    // Given bytes win, even when empty; next comes the node's crop, and its full content only when
    // there is no crop. The effect thus applies to the part of the picture that the user kept.
    QByteArray source;
    if (imageBytes)
        source = *imageBytes;
    else if (node)
        source = decoded(node->clipContent() ? *node->clipContent() : node->content);
    // Without a type and without a node the effect is the original, which ends in the default
    // branch with no picture.
    const NodeImageEffectType effect = type ? *type : node ? node->effectType : NodeImageEffectType::original;
    // Only the threshold uses the level; jitter ignores it.
    const double level = value ? *value : node ? node->effectValue : newImageEffectValue;
    switch (effect) {
    case NodeImageEffectType::blackAndWhite:
        return QtFuture::makeReadyFuture(PdfImageUtil::threshold(source, level));
    case NodeImageEffectType::jitter:
        // Handed back: the loading overlay and the node's update continue it on this thread.
        return runHandedBack([source] { return PdfImageUtil::atkinson(source); });
    default:
        return QtFuture::makeReadyFuture(Bytes());
    }
}

QFuture<std::optional<WillNewNodeInfo>> NodeDelegate::onPressedNewNodeBar(NodeCode code, MivoraController &controller)
{
    // Only images need a file picked beforehand; other codes get an empty answer.
    if (code != NodeCode::image)
        return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>());
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked)
        return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>());
    // A file that only looks like a picture by its name would make an element that shows nothing.
    if (PdfImageUtil::imageSize(picked->bytes).isEmpty()) {
        AppOverlay::toastKey(QStringLiteral("failure_image_deal"));
        return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>());
    }
    return loading(_initImageWillInfo(picked->path, picked->bytes, controller));
}

QFuture<std::optional<WillNewNodeInfo>> NodeDelegate::_initImageWillInfo(const QString &path, const QByteArray &bytes,
                                                                         MivoraController &controller)
{
    // The box is a square with half the canvas's shorter side: a canvas of 60 by 40 gives 20 by
    // 20, and a picture of 400 by 200 is then fitted as 20 by 10.
    const double side = std::min(controller.canvasSize.width(), controller.canvasSize.height()) / 2;
    const QSizeF size = imageToNodeSize(QSizeF(side, side), bytes);
    // The continuation captures values and not the delegate, so it needs no lifetime test. The
    // type and value are given outright because there is no node yet to read them from.
    return dealEffectImage(bytes, nullptr, NodeImageEffectType::blackAndWhite, newImageEffectValue)
        .then([path, bytes, size](const Bytes &effect) {
            WillNewImage image;
            image.nodeImageType = NodeImageType::binary;
            image.imageData = base64(bytes);
            // A failed effect does not stop the new element; it is then described by its original
            // picture alone.
            if (effect)
                image.processedImageData = base64(*effect);
            image.effectValue = newImageEffectValue;
            image.effectType = NodeImageEffectType::blackAndWhite;
            image.fileName = QFileInfo(path).fileName();
            image.filePath = path;
            image.nodeSize = size;
            WillNewNodeInfo info;
            info.code = NodeCode::image;
            info.image = image;
            return std::optional<WillNewNodeInfo>(info);
        });
}

QFuture<bool> NodeDelegate::imageEffectTypeChange(MivoraController &controller, MvImageNode &node)
{
    // Taken before the work starts, while the reference is known to be good; the continuation must
    // not use the reference itself.
    const HeldNode held(controller, node);
    // Called with neither type nor value, so the node must already carry its new effect type. A
    // type that produces no picture, such as the original, ends in false with the node untouched.
    QFuture<bool> changed = loading(dealEffectImage(std::nullopt, &node))
                                .then(QCoreApplication::instance(), [held](const Bytes &effect) {
                                    const std::shared_ptr<MvImageNode> image = held.lock();
                                    if (!effect || !image)
                                        return false;
                                    image->setEffectContent(effect->toBase64());
                                    // The cutout shares the effect content and sets this flag, so
                                    // it has to be cleared when an ordinary effect takes that
                                    // place.
                                    image->isRemoveWhite = false;
                                    held.controller->notifyListeners();
                                    held.controller->addChangeStack(false, false);
                                    return true;
                                });
    track(changed.then([](bool) {}));
    return changed;
}

void NodeDelegate::imageEffectValueChange(MivoraController &controller, MvImageNode &node, bool isFinal, double value)
{
    // Intermediate values are dropped, so the effect is computed once for the final value, and not
    // at all when that equals the node's.
    if (!isFinal || value == node.effectValue)
        return;
    const HeldNode held(controller, node);
    // The new value is passed in because the node still holds the old one. With 201 in the node
    // and a final 150, the effect is made at 150 and 150 is stored only with its picture, so a
    // failure leaves value and picture matching.
    track(loading(dealEffectImage(std::nullopt, &node, std::nullopt, value))
              .then(QCoreApplication::instance(), [held, value](const Bytes &effect) {
                  const std::shared_ptr<MvImageNode> image = held.lock();
                  if (!effect || !image)
                      return;
                  image->effectValue = value;
                  image->setEffectContent(effect->toBase64());
                  image->isRemoveWhite = false;
                  held.controller->notifyListeners();
                  held.controller->addChangeStack(false, false);
              }));
}

void NodeDelegate::imageReplaceDataSource(MivoraController &controller, MvImageNode &node)
{
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked)
        return;
    const HeldNode held(controller, node);
    // Copied out of the pick result because the continuation runs after this function has
    // returned.
    const QByteArray bytes = picked->bytes;
    const QString path = picked->path;
    track(loading(dealEffectImage(bytes, &node, node.effectType, node.effectValue))
              .then(QCoreApplication::instance(), [held, bytes, path](const Bytes &effect) {
                  const std::shared_ptr<MvImageNode> image = held.lock();
                  if (!effect || !image)
                      return;
                  // The size comes first: a node without a size of its own is measured by the
                  // picture it shows, which must still be the old one here.
                  image->size = imageToNodeSize(currentBox(*image), bytes);
                  image->content = bytes.toBase64();
                  image->binaryPath = path;
                  // The old crop belongs to the old picture, and dealEffectImage would prefer it
                  // to the new content.
                  image->setClipContent(std::nullopt);
                  image->setEffectContent(effect->toBase64());
                  image->isRemoveWhite = false;
                  // The link names the upload of the old picture. Left in place,
                  // imageAddToMaterial would register that picture again instead of uploading the
                  // new one.
                  image->materialLink.reset();
                  image->clearCacheImage();
                  image->notifyListeners();
                  held.controller->addChangeStack();
              }));
}

void NodeDelegate::imageCrop(MivoraController &controller, MvImageNode &node)
{
    const HeldNode held(controller, node);
    ImageEditBean edit;
    edit.type = ImageEditBean::kRectangle;
    // Editing starts from the full content and not from an earlier crop, so a second crop can
    // bring back parts that the first one cut away.
    edit.data = decoded(node.content);
    track(showImageEditDialog(QVariant::fromValue(edit))
              .then(QCoreApplication::instance(),
                    [held](const QVariant &answer) {
                        const std::shared_ptr<MvImageNode> image = held.lock();
                        // An answer of another kind, as when the dialog gives no edit, ends the
                        // action without a change.
                        if (!answer.canConvert<ImageEditInfo>() || !image)
                            return QtFuture::makeReadyFuture();
                        const QByteArray cropped = answer.value<ImageEditInfo>().data;
                        // Measured against the node's box before the crop is stored, for the same
                        // reason as when the picture is replaced.
                        const QSizeF size = imageToNodeSize(currentBox(*image), cropped);
                        return loading(dealEffectImage(cropped, image.get(), image->effectType, image->effectValue))
                            .then(QCoreApplication::instance(), [held, cropped, size](const Bytes &effect) {
                                // Locked a second time because the node or the tab may have gone
                                // while the effect was being made.
                                const std::shared_ptr<MvImageNode> node = held.lock();
                                if (!effect || !node)
                                    return;
                                // The content stays as it was; the crop is stored beside it.
                                node->setClipContent(cropped.toBase64());
                                node->setEffectContent(effect->toBase64());
                                node->isRemoveWhite = false;
                                node->materialLink.reset();
                                node->size = size;
                                node->notifyListeners();
                                held.controller->addChangeStack();
                            });
                    })
              .unwrap());
}

void NodeDelegate::imageOneClickCutout(MivoraController &controller, MvImageNode &node)
{
    const HeldNode held(controller, node);
    // The picture is read from the node before the request starts. No effect is computed
    // afterwards, since the cutout itself becomes the effect content.
    track(loading(ImageUtils::cutoutPictures2(node.getBinaryImage()))
              .then(QCoreApplication::instance(), [held](const Bytes &cutout) {
                  const std::shared_ptr<MvImageNode> image = held.lock();
                  if (!cutout || !image)
                      return;
                  image->setEffectContent(cutout->toBase64());
                  image->materialLink.reset();
                  // Marks the effect content as a cutout; the other actions that write there clear
                  // the flag.
                  image->isRemoveWhite = true;
                  held.controller->notifyListeners();
                  held.controller->addChangeStack(false, false);
              }));
}

void NodeDelegate::imageAddToMaterial(MvImageNode &node)
{
    // The link a material was registered under, with the material the server gave back.
    using Registered = std::pair<QString, std::optional<IconBean>>;
    // The add-to-materials action has no controller; the node is held by its tab's controller.
    const HeldNode held(state.controller(), node);
    std::weak_ptr<NodeDelegate> self = state.nodeDelegate;
    // Made once, so that the upload and the registration use the same name.
    const QString name = MaterialManagerLogic::newMaterialName();
    track(UserUtil::checkLogin()
              .then(QCoreApplication::instance(),
                    [held, name](bool signedIn) {
                        const std::shared_ptr<MvImageNode> image = held.lock();
                        // An empty link stands for every way of giving up here: not signed in,
                        // node gone, or, further down, a failed upload. The next step tests only
                        // for that.
                        if (!signedIn || !image)
                            return QtFuture::makeReadyFuture(QString());
                        // A picture uploaded before is not uploaded again; its link goes straight
                        // to registration.
                        if (image->materialLink && !image->materialLink->isEmpty())
                            return QtFuture::makeReadyFuture(*image->materialLink);
                        // From here on the action works on copied bytes, so deleting the node no
                        // longer stops the material from being added.
                        const QByteArray picture = image->getBinaryImage();
                        return showLoading(ImageUtils::copyReduce(picture)
                                               .then(QCoreApplication::instance(),
                                                     [name](const QByteArray &reduced) {
                                                         return RequestUploadClient::uploadFileData(reduced, name);
                                                     })
                                               .unwrap())
                            .then([](const BNLoadingResult<QString> &link) {
                                return link.value().value_or(QString());
                            });
                    })
              .unwrap()
              .then(QCoreApplication::instance(),
                    [name](const QString &link) {
                        if (link.isEmpty())
                            return QtFuture::makeReadyFuture(Registered());
                        return loading(MaterialManagerLogic::registerMaterial(link, name))
                            .then([link](const std::optional<IconBean> &material) {
                                return Registered(link, material);
                            });
                    })
              .unwrap()
              .then(QCoreApplication::instance(), [held, self](const Registered &added) {
                  const auto &[link, material] = added;
                  if (!material)
                      return;
                  for (const std::shared_ptr<NodeDelegate> &open : openDelegates(self.lock())) {
                      IconBean *mine = findGroup(open->materialGroups, QLatin1String(mineGroupId));
                      // Skips a tab without a mine group, and one that already lists this id, so
                      // that adding the same material twice shows it once.
                      if (!mine || std::any_of(mine->icons.cbegin(), mine->icons.cend(),
                                               [&material](const IconBean &m) { return m.id == material->id; }))
                          continue;
                      // Puts the material right behind the add tile: add, A becomes add, new, A.
                      // The minimum keeps the index valid for an empty group.
                      mine->icons.insert(std::min<qsizetype>(1, mine->icons.size()), *material);
                  }
                  // The link is remembered only after registration succeeded, so a failed attempt
                  // uploads again next time.
                  if (const std::shared_ptr<MvImageNode> image = held.lock())
                      image->materialLink = link;
                  AppOverlay::toastKey(QStringLiteral("dialog_material_add_success"));
              }));
}
