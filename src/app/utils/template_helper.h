// An editor controller built from a template record, for screens that need the label without opening
// an editor.
#pragma once

#include "app/bean/template_bean.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class LvImage;
class MivoraController;

class TemplateHelper {
public:
    static constexpr double canvasScale = 3; // canvas points per millimetre
    static constexpr double svgScale = 3.0;

    static std::shared_ptr<MivoraController> initMivoraControllerFromBean(const TemplateBean &bean);
    // The label's background: the bytes when given, else the file or web address; none without either.
    static std::shared_ptr<LvImage> getTemplateBackgroundImage(const TemplateBean &bean,
                                                               const std::optional<QByteArray> &bytes,
                                                               const QString &pathOrUrl);
};
