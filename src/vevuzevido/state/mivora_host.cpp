#include "vevuzevido/state/mivora_host.h"
#include "vevuzevido/state/mivora_log.h"

#include "design/overlay_manager.h"
#include "ostrel/label_canvas_node.h"

#include <QDebug>

#include <typeinfo>

bool MivoraHost::isDefault() const
{
    return typeid(*this) == typeid(MivoraHost);
}

const std::shared_ptr<MivoraHost> &MivoraHost::defaultHost()
{
    static const auto instance = std::make_shared<MivoraHost>();
    return instance;
}

// --- File menu and bars ---

QFuture<QStringList> MivoraHost::builderRecentlyOpened()
{
    return QtFuture::makeReadyFuture(QStringList());
}

void MivoraHost::onAddDataSource(QWidget *, MivoraController &, QWidget *) {}

QFuture<std::optional<bool>> MivoraHost::onBottomBarPrinter()
{
    return QtFuture::makeReadyFuture(std::optional<bool>(true));
}

// --- Label settings and fonts ---

QFuture<bool> MivoraHost::onPressedChangeBackgroundImage(MivoraController &)
{
    return QtFuture::makeReadyFuture(false);
}

QList<LabelTemplateShapeEntity> MivoraHost::builderTemplateSizeList(bool)
{
    return {};
}

MvViewBuilder MivoraHost::builderFontMenuFlyoutImage(MivoraController &, const LabelTextFontItemPtr &, bool)
{
    return {};
}

void MivoraHost::downloadFont(const LabelTextFontItemPtr &, std::function<void(LabelDownLoadState)>) {}

// --- New nodes and their pickers ---

QFuture<std::optional<WillNewNodeInfo>> MivoraHost::onPressedNewNodeBar(NodeCode, MivoraController &)
{
    return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>());
}

QFuture<std::shared_ptr<LabelCanvasNode>> MivoraHost::builderCustomNode(MvBaseAdapter &, MivoraController &, QPointF,
                                                                        const WillNewNodeInfo &)
{
    return QtFuture::makeReadyFuture(std::shared_ptr<LabelCanvasNode>());
}

QFuture<QList<LabelMaterialGroup>> MivoraHost::builderMaterialGroup(MivoraController &)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroup>());
}

QFuture<QList<LabelMaterialGroup>> MivoraHost::builderSymbolGroup(MivoraController &)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroup>());
}

QFuture<QList<LabelMaterialGroupChild>> MivoraHost::builderMaterialChildren(MivoraController &,
                                                                            const LabelMaterialGroup &, int)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroupChild>());
}

QFuture<QList<LabelMaterialGroupChild>> MivoraHost::builderSymbolChildren(MivoraController &,
                                                                          const LabelMaterialGroup &, int)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroupChild>());
}

void MivoraHost::didSelectedMaterial(const LabelMaterialGroup &, const LabelMaterialGroupChild &, int, int) {}
void MivoraHost::didSelectedSymbol(const LabelMaterialGroup &, const LabelMaterialGroupChild &, int, int) {}

// --- Image nodes ---

void MivoraHost::imageCrop(MivoraController &, MvImageNode &) {}
void MivoraHost::imageOneClickCutout(MivoraController &, MvImageNode &) {}
void MivoraHost::imageReplaceDataSource(MivoraController &, MvImageNode &) {}
void MivoraHost::imageAddToMaterial(MvImageNode &) {}

QFuture<bool> MivoraHost::imageEffectTypeChange(MivoraController &, MvImageNode &)
{
    return QtFuture::makeReadyFuture(true);
}

void MivoraHost::imageEffectValueChange(MivoraController &, MvImageNode &, bool, double) {}

// --- Messages ---

void MivoraHost::showToast(QWidget *, const QString &text)
{
    OverlayManager::instance().showToast(text);
}

void MivoraHost::timeFormatNoneTip()
{
    qCDebug(lcEditor) << "timeFormatNoneTip: the date and the time pattern cannot both be none";
}
