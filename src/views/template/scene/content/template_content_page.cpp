#include "views/template/scene/content/template_content_page.h"

#include "views/template/scene/content/def_variable_template_widget.h"
#include "views/template/scene/content/template_content_list_widget.h"
#include "views/template/scene/content/template_content_nav_bar.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

// The banner is made again only when it would show another template or other values.
bool sameBanner(const TemplateBean &shown, const TemplateBean &wanted)
{
    return shown.toJson() == wanted.toJson() && shown.editCoverData == wanted.editCoverData
           && shown.localFileError == wanted.localFileError;
}

} // namespace

TemplateContentPage::TemplateContentPage(const ClassificationBean &classification, const QString &filterCode, AppFun fun,
                                         QWidget *parent)
    : QWidget(parent), m_classification(classification), m_filterCode(filterCode), m_fun(fun),
      m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const auto update = [self = QPointer<TemplateContentPage>(this)] {
        if (self)
            self->rebuild();
    };
    m_pageUtil.onUpdate = update;
    m_searchUtil.onUpdate = update;
    m_searchUtil.pageUtil = &m_pageUtil;
    m_searchUtil.loadConfig();
    m_list = new TemplateContentListWidget(&m_pageUtil);
    m_column->addWidget(m_list, 1);
    initEvents();
    rebuild();
}

TemplateContentPage::~TemplateContentPage()
{
    m_pageUtil.onUpdate = {};
    m_searchUtil.onUpdate = {};
    m_searchUtil.close();
    m_pageUtil.onClose();
}

void TemplateContentPage::setArgs(const ClassificationBean &classification, const QString &filterCode, AppFun fun)
{
    const bool changed = classification.id != m_classification.id || filterCode != m_filterCode || fun != m_fun;
    m_classification = classification;
    m_filterCode = filterCode;
    m_fun = fun;
    if (changed)
        initEvents();
    rebuild();
}

void TemplateContentPage::initEvents()
{
    m_pageUtil.setNewData(m_classification, m_filterCode, m_fun);
}

void TemplateContentPage::rebuild()
{
    if (!m_navBar || m_navBar->title() != m_classification.name) {
        // A new title needs a new bar; the search field keeps its text through the shared controller.
        auto *bar = new TemplateContentNavBar(m_classification.name, &m_searchUtil);
        if (m_navBar) {
            m_column->replaceWidget(m_navBar, bar);
            m_navBar->hide();
            m_navBar->deleteLater();
        } else {
            m_column->insertWidget(0, bar);
        }
        m_navBar = bar;
    } else {
        m_navBar->setGrid(m_searchUtil.isGrid);
    }
    const std::optional<TemplateBean> &wanted = m_pageUtil.defaultTemplate;
    if (!wanted || !m_banner || !sameBanner(m_banner->templateBean(), *wanted)) {
        // The old banner may hold the button whose press led here.
        if (m_banner) {
            m_column->removeWidget(m_banner);
            m_banner->hide();
            m_banner->deleteLater();
        }
        if (wanted) {
            m_banner = new DefVariableTemplateWidget(&m_pageUtil, *wanted);
            m_column->insertWidget(1, m_banner);
        }
    }
    m_list->rebuild();
}
