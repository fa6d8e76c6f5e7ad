#include "vevuzevido/state/mivora_button_delegate.h"

#include <QDebug>

#include <typeinfo>

bool MivoraButtonDelegate::isDefault() const
{
    return typeid(*this) == typeid(MivoraButtonDelegate);
}

QFuture<QStringList> MivoraButtonDelegate::builderRecentlyOpened()
{
    return QtFuture::makeReadyFuture(QStringList());
}

void MivoraButtonDelegate::onAddDataSource(QWidget *context, MivoraController &controller, QWidget *anchor)
{
    Q_UNUSED(context);
    Q_UNUSED(controller);
    Q_UNUSED(anchor);
}

QFuture<bool> MivoraButtonDelegate::onPressedChangeBackgroundImage(MivoraController &controller)
{
    Q_UNUSED(controller);
    return QtFuture::makeReadyFuture(false);
}

QList<LabelTemplateShapeEntity> MivoraButtonDelegate::builderTemplateSizeList(bool circular)
{
    Q_UNUSED(circular);
    return {};
}

QFuture<std::optional<bool>> MivoraButtonDelegate::onBottomBarPrinter()
{
    return QtFuture::makeReadyFuture(std::optional<bool>(true));
}

MvViewBuilder MivoraButtonDelegate::builderFontMenuFlyoutImage(MivoraController &controller,
                                                               const LabelTextFontItemPtr &font, bool isCurrent)
{
    Q_UNUSED(controller);
    Q_UNUSED(font);
    Q_UNUSED(isCurrent);
    return {};
}

void MivoraButtonDelegate::downloadFont(const LabelTextFontItemPtr &font,
                                        std::function<void(LabelDownLoadState)> progress)
{
    Q_UNUSED(font);
    Q_UNUSED(progress);
}

const std::shared_ptr<MivoraButtonDelegate> &MivoraButtonDelegate::defaultDelegate()
{
    static const auto instance = std::make_shared<MivoraButtonDelegate>();
    return instance;
}

void MivoraButtonDelegate::timeFormatNoneTip()
{
    qDebug() << "timeFormatNoneTip: the date and the time pattern cannot both be none";
}
