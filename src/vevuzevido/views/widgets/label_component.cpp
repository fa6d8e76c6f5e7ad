#include "vevuzevido/views/widgets/label_component.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"

#include <QEvent>

LabelComponentBase::LabelComponentBase(QWidget *parent) : QWidget(parent) {}

void LabelComponentBase::build()
{
    MivoraInherited &scope = MivoraInherited::of(this, rebuild());
    controller = scope.controller();
    Q_ASSERT_X(controller, "LabelComponent::build", "an editor scope without a controller");
    theme = &MivoraTheme::instance();
    storeSelection(controller->curAdapter().adapter);
    ++buildCount_;
    bBuild(*theme, *controller);
}

bool LabelComponentBase::event(QEvent *event)
{
    // Polish comes once, before the first show, when the subclass is complete and the parent chain set.
    if (event->type() == QEvent::Polish && buildCount_ == 0)
        build();
    // Before the event goes on to the children, so the parts made again hear of it too.
    else if (event->type() == QEvent::LanguageChange && buildCount_ > 0)
        retranslate();
    return QWidget::event(event);
}
