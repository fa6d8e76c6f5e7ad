/*
 * Hands title and hint to CustomTextHint and keeps the gap below as a contents margin.
 */
#include "vevuzevido/views/edit_views/edit_label_title.h"

EditLabelTitle::EditLabelTitle(const QString &title, const QString &hint, QWidget *parent)
    : CustomTextHint(title, hint, parent)
{
    setContentsMargins(0, 0, 0, kBottomGap);
}

void EditLabelTitle::setTitle(const QString &title, const QString &hint)
{
    setParts(title, hint);
}
