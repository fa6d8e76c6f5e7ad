#include "app/utils/template_helper.h"

#include "app/utils/app_color.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/unit_util.h"
#include "design/url_check.h"
#include "json_input/json_input.h"
#include "ostrel/lv_image.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

constexpr int colorTextMinLength = 6;

} // namespace

std::shared_ptr<MivoraController> TemplateHelper::initMivoraControllerFromBean(const TemplateBean &bean)
{
    auto controller = std::make_shared<MivoraController>(mivoraControllerArgs(bean));
    controller->config = std::make_shared<MivoraConfig>();
    return controller;
}

const NodeClipboard &TemplateHelper::copyNodes()
{
    static const NodeClipboard shared = std::make_shared<QList<LabelNodePtr>>();
    return shared;
}

MivoraControllerArgs TemplateHelper::mivoraControllerArgs(const TemplateBean &bean)
{
    MivoraControllerArgs args;
    // A colour text that does not read as a colour leaves the label white, as a missing one does.
    args.backgroundColor = QColor::fromRgba(bean.background_color.size() < colorTextMinLength
                                                ? 0xFFFFFFFF
                                                : AppColor::tryColorHex(bean.background_color).value_or(0xFFFFFFFF));
    args.backgroundImage = getTemplateBackgroundImage(bean, bean.backgroundData, bean.background);
    args.columnCount = int(bean.column_count);
    args.columnSpacing = bean.column_gap;
    args.fontFolder = CacheUtil::getFontDriPath();
    args.locale = QLocale(LocaleUtil::currentLocale());
    args.scale = canvasScale;
    args.circular = bean.type == 1;
    args.templateShapeId = bean.shape_id.isEmpty() ? std::nullopt : std::optional<QString>(bean.shape_id);
    args.size = QSizeF(bean.width, bean.height);
    args.title = bean.title;
    args.unitType = UnitUtil::isInch() ? MvUnitType::inch : MvUnitType::mm;
    args.copyNodes = nullptr;
    return args;
}

std::shared_ptr<LvImage> TemplateHelper::getTemplateBackgroundImage(const TemplateBean &bean,
                                                                    const std::optional<QByteArray> &bytes,
                                                                    const QString &pathOrUrl)
{
    if (bytes)
        return std::make_shared<LvImage>(*bytes, QFileInfo(pathOrUrl).fileName(), pathOrUrl, LvImageType::bytes);
    if (pathOrUrl.isEmpty())
        return nullptr;
    if (!UrlCheck::isWebAddress(pathOrUrl))
        return std::make_shared<LvImage>(LvImageFile{pathOrUrl}, std::nullopt, pathOrUrl, LvImageType::file);
    if (pathOrUrl.contains(QLatin1String(".svg")) || pathOrUrl.contains(QLatin1String(".SVG")))
        return std::make_shared<LvImage>(pathOrUrl, std::nullopt, std::nullopt, LvImageType::svgNetwork, std::nullopt,
                                         svgScale, QSizeF(bean.width, bean.height));
    return std::make_shared<LvImage>(pathOrUrl, std::nullopt, std::nullopt, LvImageType::network);
}

std::optional<LabelDocumentInput> TemplateHelper::documentOf(const QByteArray &body)
{
    const nlohmann::ordered_json parsed = JsonInput::parse(body);
    if (parsed.is_discarded())
        return LabelDocumentInput(body);
    if (parsed.is_object())
        return LabelDocumentInput(parsed);
    if (parsed.is_string())
        return LabelDocumentInput(QByteArray::fromStdString(parsed.get<std::string>()));
    return std::nullopt;
}
