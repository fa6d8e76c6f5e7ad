#include "vevuzevido/views/edit_views/edit_options.h"

#include "vevuzevido/views/edit_views/edit_label_title.h"

#include <QVBoxLayout>

EditOptions::EditOptions(QWidget *parent) : QWidget(parent), title_(new EditLabelTitle(QString(), QString(), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
}

void EditOptions::configure(const QString &title, const QString &hint, QWidget *control, int controlHeight,
                            QMargins outer, QMargins titleSpacing)
{
    layout()->setContentsMargins(outer);
    title_->setTitle(title, hint);
    title_->setContentsMargins(titleSpacing);
    if (control != control_) {
        if (control_) {
            control_->hide();
            control_->deleteLater();
        }
        control_ = control;
        if (control_) {
            if (controlHeight > 0)
                control_->setFixedHeight(controlHeight);
            layout()->addWidget(control_);
        }
    }
}
