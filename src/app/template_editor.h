// An editor controller built from a template record, for screens that need the label without opening an
// editor tab.
#pragma once

#include "app/bean/template_bean.h"

#include <memory>

class MivoraController;
struct MivoraControllerArgs;

class TemplateEditor {
public:
    static std::shared_ptr<MivoraController> initMivoraControllerFromBean(const TemplateBean &bean);
    // The editor settings of a record: colour, background, columns, fonts, locale, scale, shape, size,
    // title and unit; no clipboard.
    static MivoraControllerArgs mivoraControllerArgs(const TemplateBean &bean);
};
