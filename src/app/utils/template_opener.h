// Opens a template in a label tab; the main window registers its implementation in the service locator
// (borrowed) while it exists, so foundation code can open files without knowing the window.
#pragma once

#include <memory>

class TemplateBean;

class TemplateOpener {
public:
    virtual ~TemplateOpener() = default;

    // Stamps the record's opening time, then selects its tab when one shows it, else adds a tab for it.
    virtual void openTemplate(std::shared_ptr<TemplateBean> bean) = 0;
};
