#include "vevuzevido/views/widgets/mivora_theme_data.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/mivora_inherited.h"

#include <QVBoxLayout>

MivoraThemeData::MivoraThemeData(const MivoraTheme &theme, QWidget *child, QWidget *parent)
    : QWidget(parent), theme_(&theme), child_(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

MivoraThemeData *MivoraThemeData::maybeOf(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *carrier = qobject_cast<MivoraThemeData *>(const_cast<QWidget *>(widget)))
            return carrier;
    }
    return nullptr;
}

const MivoraTheme *MivoraThemeData::maybeThemeOf(const QWidget *context)
{
    MivoraThemeData *carrier = maybeOf(context);
    return carrier ? &carrier->theme() : nullptr;
}

const MivoraTheme &MivoraThemeData::resolve(QWidget *context, const MivoraTheme *explicitTheme)
{
    if (explicitTheme)
        return *explicitTheme;
    if (const MivoraTheme *scoped = MivoraInherited::maybeThemeOf(context))
        return *scoped;
    if (const MivoraTheme *carried = maybeThemeOf(context))
        return *carried;
    return MivoraTheme::instance();
}
