/*
 * Wraps the editor body in a widget that views below it find by walking up their parents, which
 * gives them the configuration and the controller. A view that asks with rebuild is also
 * remembered, and notifyDependents later tells it to follow a change.
 */
#include "vevuzevido/views/mivora_inherited.h"

#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QVBoxLayout>

MivoraInherited::MivoraInherited(std::shared_ptr<MivoraConfig> config, MivoraController *controller, QWidget *parent)
    : QWidget(parent), config_(std::move(config)), controller_(controller)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void MivoraInherited::setChild(QWidget *child)
{
    if (child_ == child)
        return;
    // The old body is deleted at once; if it has already gone, the guarded pointer is null and the
    // delete does nothing.
    delete child_.data();
    child_ = child;
    if (child)
        layout()->addWidget(child);
}

MivoraInherited *MivoraInherited::maybeOf(QWidget *context, bool rebuild)
{
    for (QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *scope = qobject_cast<MivoraInherited *>(widget)) {
            // The scope does not register itself, and a context that asks repeatedly is listed
            // once, so it is told once per rebuild.
            if (rebuild && context != scope && !scope->dependents_.contains(context))
                scope->dependents_.append(context);
            return scope;
        }
    }
    return nullptr;
}

MivoraInherited &MivoraInherited::of(QWidget *context, bool rebuild)
{
    MivoraInherited *scope = maybeOf(context, rebuild);
    Q_ASSERT_X(scope, "MivoraInherited::of", "an editor view outside the editor scope");
    // The assertion may be compiled out; this still stops the program before a null scope is
    // dereferenced.
    if (!scope)
        qFatal("MivoraInherited::of: an editor view outside the editor scope");
    return *scope;
}

const MivoraTheme &MivoraInherited::themeOf(QWidget *context)
{
    return of(context).config()->theme();
}

const MivoraTheme *MivoraInherited::maybeThemeOf(QWidget *context)
{
    MivoraInherited *scope = maybeOf(context);
    return scope ? &scope->config()->theme() : nullptr;
}

void MivoraInherited::notifyDependents()
{
    ++rebuildCount_;
    dependents_.removeAll(nullptr);
    // A dependent may look the scope up again while it is told; iterate over a copy.
    const QList<QPointer<QWidget>> dependents = dependents_;
    for (const QPointer<QWidget> &widget : dependents) {
        // A dependent told earlier in this loop may have destroyed this one, so the pointer is
        // tested again.
        if (!widget)
            continue;
        if (auto *dependent = dynamic_cast<MivoraScopeDependent *>(widget.data()))
            dependent->scopeChanged();
        else
            widget->update();
    }
    emit rebuilt();
}
