/*
 * Holds one content widget at a time in a zero-margin layout; subclasses build a box with
 * columnBox and hand it to setContent, which swaps out the previous one.
 */
#include "vevuzevido/views/edit_views/edit_content_row.h"

#include "vevuzevido/views/edit_views/edit_label_title.h"

#include <QVBoxLayout>

EditContentRow::EditContentRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EditContentRow::setContent(QWidget *content)
{
    // Hiding and removing the old box at once keeps it from sharing the row with the new one until
    // its deferred deletion.
    if (content_) {
        content_->hide();
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    layout()->addWidget(content);
    ++contentBuilds_;
}

QWidget *EditContentRow::columnBox(QVBoxLayout *&layout, const QString &title)
{
    auto *box = new QWidget;
    layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title.isEmpty())
        layout->addWidget(new EditLabelTitle(title));
    return box;
}
