/*
 * Creates the scope, has the body built inside it, and passes the controller's change signal on to
 * the scope's dependents. Changes that arrive while the widget is hidden are held back until it is
 * shown.
 */
#include "vevuzevido/views/mivora_inherited_widget.h"

#include "vevuzevido/state/mivora_controller.h"

#include <QVBoxLayout>

MivoraInheritedWidget::MivoraInheritedWidget(Builder builder, std::shared_ptr<MivoraConfig> config,
                                             MivoraController *controller, QWidget *parent)
    : QWidget(parent), scope_(new MivoraInherited(std::move(config), controller, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scope_);
    if (builder)
        scope_->setChild(builder(scope_));
    if (controller)
        listening_ = connect(controller, &MivoraController::changed, this, &MivoraInheritedWidget::controllerChanged);
}

MivoraInheritedWidget::~MivoraInheritedWidget()
{
    // Cuts the signal before the base destructor deletes the scope, which controllerChanged uses.
    disconnect(listening_);
}

void MivoraInheritedWidget::controllerChanged()
{
    // Widgets are kept (focus and typed text survive); what depends on the controller is told to follow.
    if (!isVisible()) {
        // Several changes while hidden leave just this one flag, so showing the widget causes a
        // single rebuild.
        stale_ = true;
        return;
    }
    stale_ = false;
    scope_->notifyDependents();
}

void MivoraInheritedWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale_) {
        stale_ = false;
        scope_->notifyDependents();
    }
}
