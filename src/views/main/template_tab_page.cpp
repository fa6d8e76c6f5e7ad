#include "views/main/template_tab_page.h"

namespace {

TemplateTabPage::Builder &builder()
{
    static TemplateTabPage::Builder installed;
    return installed;
}

} // namespace

void TemplateTabPage::setBuilder(Builder builder)
{
    ::builder() = std::move(builder);
}

TemplateTabPage *TemplateTabPage::create(const TemplateBean &templateBean, const QVariant &dataSourceBean)
{
    if (!::builder()) {
        qWarning("no label editor is installed; the label %s is not opened", qUtf8Printable(templateBean.title));
        return nullptr;
    }
    return ::builder()(templateBean, dataSourceBean);
}
