/*
 * Sets up a caller's empty widget as a dialog and returns the parts still to be filled. The
 * layouts belong to that widget, so the returned pointers last no longer than it does.
 */
#include "views/dialog/titled_dialog_frame.h"

#include "design/bn_dialog_title_bar.h"

#include <QLabel>
#include <QVBoxLayout>

TitledDialogFrame makeTitledDialogFrame(QWidget *dialog, QSize size, const QString &title, QMargins padding)
{
    dialog->setFixedSize(size);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *titleBar = new BNDialogTitleBar(title);
    column->addWidget(titleBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(padding);
    column->addLayout(body, 1);
    return {titleBar, body};
}

QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // Starts from the label's own font, so only the weight changes.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}
