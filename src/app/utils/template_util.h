// The queue that uploads the templates saved in the application's folder to the user's cloud account,
// one at a time while signed in and online, and the questions other screens ask of it.
#pragma once

#include "app/bean/template_bean.h"

#include <QList>

#include <memory>

class TemplateUtil {
public:
    // Waiting and running uploads, first entry next. Entries are shared so that an upload in progress
    // can tell its own entry from a newer save of the same template.
    static inline QList<std::shared_ptr<TemplateBean>> templates;

    // Puts a saved template on the queue in place of a waiting older save of it; an entry being uploaded
    // stays, and the new save is then never copied from the gallery again.
    static void addTemplate(const TemplateBean &bean);

    // The template's upload is running.
    static bool checkNetSaving(const TemplateBean &bean);
    // Whether the template may be changed or deleted now: not while it is being uploaded. A template
    // without local id gets the id of its local row, found by cloud id.
    static bool canUpdate(TemplateBean &bean);
};
