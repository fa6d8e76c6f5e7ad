#include "design/bn_alert_dialog.h"

#include "design/bn_dialog_title_bar.h"
#include "design/design_translation.h"

#include <QPainter>
#include <QVBoxLayout>

BNAlertDialog::BNAlertDialog(QWidget *content, const QString &negativeText, BNDialogActionBar::Callback onNegative,
                             const QString &title, BNAlertOptions options, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    const auto &c = options.constraints;
    setMinimumSize(c.minWidth, c.minHeight);
    setMaximumSize(c.maxWidth, c.maxHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetDefaultConstraint);
    m_titleBar = new BNDialogTitleBar(title, {}, this);
    column->addWidget(m_titleBar);
    auto *contentBox = new QVBoxLayout;
    contentBox->setContentsMargins(kContentPadding, kContentPadding, kContentPadding, kContentPadding);
    if (content)
        contentBox->addWidget(content);
    column->addLayout(contentBox);

    BNDialogActionBar::Options bar;
    bar.negativeText = negativeText;
    bar.positiveText = options.positiveText.isEmpty() ? DesignTranslation::tr(DesignTranslation::kSure) : options.positiveText;
    bar.positiveText2 =
        options.positiveText2.isEmpty() ? DesignTranslation::tr(DesignTranslation::kSure) : options.positiveText2;
    bar.onNegative = std::move(onNegative);
    bar.onPositive = std::move(options.onPositive);
    bar.dismissAfterClick = options.dismissAfterClick;
    bar.hideNegative = options.hideNegative;
    bar.hidePositive = options.hidePositive;
    bar.hidePositive2 = options.hidePositive2;
    bar.warning = options.warning;
    bar.negativePadding = options.negativePadding;
    bar.positivePadding = options.positivePadding;
    bar.positivePadding2 = options.positivePadding2;
    bar.textMaxLines = options.textMaxLines;
    bar.wrapLocale = options.wrapLocale;
    m_actionBar = new BNDialogActionBar(bar, this);
    auto *actions = new QVBoxLayout;
    actions->setContentsMargins(kContentPadding, 0, kContentPadding, kContentPadding);
    actions->addWidget(m_actionBar);
    column->addLayout(actions);
}

void BNAlertDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
