#include "vevuzevido/state/mivora_keyed_widget.h"

#include <QApplication>
#include <QWidget>

namespace mivora_keyed_detail {
constexpr const char *kKeyProperty = "mivoraKey";
}

void MivoraKeyedWidget::assign(QWidget *widget, const QString &key)
{
    if (widget)
        widget->setProperty(mivora_keyed_detail::kKeyProperty, key);
}

QWidget *MivoraKeyedWidget::find(const QString &key)
{
    if (key.isEmpty())
        return nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->property(mivora_keyed_detail::kKeyProperty).toString() == key)
            return widget;
    }
    return nullptr;
}
