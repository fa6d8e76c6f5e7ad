/*
 * Keeps a title bar, an optional banner and a list in one column and brings them in line with two
 * controllers. The onUpdate of both controllers leads to rebuild(), which replaces the bar or the
 * banner only when its content differs and then has the list rebuild itself. New arguments arrive
 * through setArgs(), which starts a new load by way of initEvents() if they differ.
 */
#include "views/template/scene/content/template_content_page.h"

#include "design/bn_retire.h"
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
                                         EventBus &bus, const ScreenSettings &settings, QWidget *parent)
    : QWidget(parent), classification_(classification), filterCode_(filterCode), fun_(fun),
      pageUtil_(bus, settings.sceneFirst), searchUtil_(bus), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The guarded pointer makes an update that arrives after the page is gone do nothing.
    const auto update = [self = QPointer<TemplateContentPage>(this)] {
        if (self)
            self->rebuild();
    };
    pageUtil_.onUpdate = update;
    searchUtil_.onUpdate = update;
    searchUtil_.pageUtil = &pageUtil_;
    searchUtil_.loadConfig();
    // The list must exist before initEvents(): the load started there can update the page at once,
    // and rebuild() uses list_ without a check.
    list_ = new TemplateContentListWidget(&pageUtil_);
    column_->addWidget(list_, 1);
    initEvents();
    rebuild();
}

TemplateContentPage::~TemplateContentPage()
{
    // The callbacks go first, so that nothing in the closing steps can rebuild a page that is
    // being destroyed.
    pageUtil_.onUpdate = {};
    searchUtil_.onUpdate = {};
    searchUtil_.close();
    pageUtil_.onClose();
}

void TemplateContentPage::setArgs(const ClassificationBean &classification, const QString &filterCode, AppFun fun)
{
    // Compared before the members are overwritten. Only the id counts: the same id with a new name
    // changes the title bar in rebuild() but loads nothing.
    const bool changed = classification.id != classification_.id || filterCode != filterCode_ || fun != fun_;
    classification_ = classification;
    filterCode_ = filterCode;
    fun_ = fun;
    if (changed)
        initEvents();
    rebuild();
}

void TemplateContentPage::initEvents()
{
    pageUtil_.setNewData(classification_, filterCode_, fun_);
}

void TemplateContentPage::rebuild()
{
    if (!navBar_ || navBar_->title() != classification_.name) {
        // A new title needs a new bar; the search field keeps its text through the shared controller.
        auto *bar = new TemplateContentNavBar(classification_.name, &searchUtil_);
        if (navBar_) {
            delete column_->replaceWidget(navBar_, bar); // the old bar's item is handed back to us
            BNRetire::later(navBar_);
        } else {
            column_->insertWidget(0, bar);
        }
        navBar_ = bar;
    } else {
        navBar_->setGrid(searchUtil_.isGrid);
    }
    const std::optional<TemplateBean> &wanted = pageUtil_.defaultTemplate;
    // Without a wanted default this holds as well, so an old banner is taken out and no new one is
    // made.
    if (!wanted || !banner_ || !sameBanner(banner_->templateBean(), *wanted)) {
        // The old banner may hold the button whose press led here.
        if (banner_) {
            column_->removeWidget(banner_);
            BNRetire::later(banner_);
        }
        if (wanted) {
            banner_ = new DefVariableTemplateWidget(&pageUtil_, *wanted);
            // The bar is at index 0 by now, so index 1 puts the banner right above the list.
            column_->insertWidget(1, banner_);
        }
    }
    list_->rebuild();
}
