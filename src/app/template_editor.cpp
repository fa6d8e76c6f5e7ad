#include "app/template_editor.h"

#include "app/utils/app_color.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/locale_util.h"
#include "app/utils/template_helper.h"
#include "app/utils/unit_util.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/state/mivora_controller.h"

namespace {

constexpr int colorTextMinLength = 6;

} // namespace

std::shared_ptr<MivoraController> TemplateEditor::initMivoraControllerFromBean(const TemplateBean &bean)
{
    auto controller = std::make_shared<MivoraController>(mivoraControllerArgs(bean));
    controller->config = std::make_shared<MivoraConfig>();
    return controller;
}

MivoraControllerArgs TemplateEditor::mivoraControllerArgs(const TemplateBean &bean)
{
    MivoraControllerArgs args;
    // A colour text that does not read as a colour leaves the label white, as a missing one does.
    args.backgroundColor = QColor::fromRgba(bean.background_color.size() < colorTextMinLength
                                                ? 0xFFFFFFFF
                                                : AppColor::tryColorHex(bean.background_color).value_or(0xFFFFFFFF));
    args.backgroundImage = TemplateHelper::getTemplateBackgroundImage(bean, bean.backgroundData, bean.background);
    args.columnCount = int(bean.column_count);
    args.columnSpacing = bean.column_gap;
    args.fontFolder = CacheHelper::fontsPath();
    args.locale = QLocale(LocaleUtil::currentLocale());
    args.scale = TemplateHelper::canvasScale;
    args.circular = bean.type == 1;
    args.templateShapeId = bean.shape_id.isEmpty() ? std::nullopt : std::optional<QString>(bean.shape_id);
    args.size = QSizeF(bean.width, bean.height);
    args.title = bean.title;
    args.unitType = UnitUtil::isInch() ? MvUnitType::inch : MvUnitType::mm;
    args.copyNodes = nullptr;
    return args;
}
