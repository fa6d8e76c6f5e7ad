#include "vevuzevido/views/tabs/right_edit_view.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/edit_views/label_settings_view.h"
#include "vevuzevido/views/edit_views/variables_value_view.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"

#include <QPainter>

RightEditView::RightEditView(QWidget *parent) : LabelComponent(parent) {}

void RightEditView::bBuild(const MivoraTheme &, MivoraController &controller)
{
    if (adapter && adapter->editView()) {
        showPanel(Kind::adapterPanel, adapter.get(), adapter->editView());
    } else if (!controller.variableStorages.isEmpty()) {
        showPanel(Kind::variableValues, nullptr, [](QWidget *parent) { return new VariablesValueView(parent); });
    } else {
        showPanel(Kind::labelSettings, nullptr, [](QWidget *parent) { return new LabelSettingsView(parent); });
    }
}

// A panel makes its rows with their titles once: a new language shows the same panel made anew.
void RightEditView::retranslate()
{
    if (panel_) {
        panel_->hide();
        panel_->deleteLater();
        panel_ = nullptr;
    }
    build();
}

void RightEditView::showPanel(Kind kind, const void *source, const std::function<QWidget *(QWidget *)> &make)
{
    if (panel_ && kind == kind_ && source == source_)
        return;
    if (panel_) {
        // The old panel may be the one whose change led here: it goes once its handler has returned, and
        // stays inside the scope until then, since it still follows the scope.
        panel_->hide();
        panel_->deleteLater();
    }
    kind_ = kind;
    source_ = source;
    panel_ = make(this);
    panel_->setGeometry(rect().adjusted(1, 0, 0, 0));
    panel_->show();
}

void RightEditView::resizeEvent(QResizeEvent *event)
{
    LabelComponent::resizeEvent(event);
    if (panel_)
        panel_->setGeometry(rect().adjusted(1, 0, 0, 0));
}

void RightEditView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tab_bar_kit::paintGround(painter, rect(), Qt::LeftEdge);
}
