// Keeps the templates the fill functions remember in step with the saved template they came from.
#pragma once

#include "app/bean/template_bean.h"

class SaveUtil {
public:
    // Two records are the same template when their local ids, or their cloud ids, are equal and not
    // empty; two templates without ids are different templates.
    static bool sameTemplate(const TemplateBean &remembered, const TemplateBean &bean);

    // Forgets the template in every fill and variable slot of fill, scan fill and scan gun, then announces
    // it once with TemplateFillDeleteEvent.
    static void removeRelativeTemplate(const TemplateBean &bean);
    // After a save or a change of cloud state: every slot holding the template gets the new version while
    // it still has variables; once it has none, every slot forgets it. TemplateFillUpdateEvent follows.
    static void updateRelativeTemplate(const TemplateBean &bean);
};
