/*
 * Makes the widgets around a panel's rows and paints the heading bar. The first ensure builds
 * everything: a panel gets a scroll area with a white content widget, while a section puts its
 * column straight into the host. setTitle, setPadding and rows() dereference what ensure made, so
 * ensure has to run first, as EditBaseView::bBuild does on every build.
 */
#include "vevuzevido/views/edit_views/edit_base_view.h"

#include "design/bn_palette.h"
#include "vevuzevido/state/mivora_theme.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

EditHeadingBar::EditHeadingBar(QWidget *parent) : QWidget(parent), text_(new QLabel(this))
{
    setFixedHeight(EditBaseFrame::kHeadingHeight);
    auto *layout = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the label off the divider that paintEvent draws on the last
    // pixel row, so the text has 39 of the 40 pixels.
    layout->setContentsMargins(EditBaseFrame::kHeadingInset, 0, EditBaseFrame::kHeadingInset, 1);
    const MvTextStyle style = MivoraTheme::textStyleBold();
    text_->setFont(style.font());
    BNPalette::setTextColor(text_, style.color);
    layout->addWidget(text_);
}

void EditHeadingBar::setTitle(const QString &title)
{
    text_->setText(title);
}

QString EditHeadingBar::title() const
{
    return text_->text();
}

void EditHeadingBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(EditBaseFrame::kHeadingBackground));
    painter.fillRect(QRect(0, height() - 1, width(), 1), MivoraTheme::instance().dividerColor);
}

BNTextStyle EditBaseFrame::labelStyle()
{
    return BNTextStyle{QColor::fromRgba(kDarkText), 14, 400, std::nullopt};
}

BNTextStyle EditBaseFrame::contentStyle()
{
    return BNTextStyle{QColor::fromRgba(kDarkText), 12, 400, std::nullopt};
}

BNTextStyle EditBaseFrame::unitStyle()
{
    return BNTextStyle{QColor::fromRgba(kLightText), 12, 400, std::nullopt};
}

void EditBaseFrame::ensure(QWidget *host, bool scrolls)
{
    // body_ doubles as the "already made" mark: later builds keep the same widgets and rows, and
    // `scrolls` counts only on the first call.
    if (body_)
        return;
    auto *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);
    QWidget *content = host;
    QVBoxLayout *contentLayout = hostLayout;
    if (scrolls) {
        scroll_ = new QScrollArea(host);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        content = new QWidget;
        BNPalette::fill(content, Qt::white);
        contentLayout = new QVBoxLayout(content);
        contentLayout->setContentsMargins(0, 0, 0, 0);
        contentLayout->setSpacing(0);
        // content was made without a parent; the scroll area takes ownership of it here.
        scroll_->setWidget(content);
        hostLayout->addWidget(scroll_);
        host->setMinimumWidth(kPanelWidth);
    }
    heading_ = new EditHeadingBar(content);
    heading_->hide();
    contentLayout->addWidget(heading_);
    body_ = new QWidget(content);
    auto *bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(kDefaultPadding);
    bodyLayout->setSpacing(0);
    bodyLayout->setAlignment(Qt::AlignTop);
    rows_ = std::make_unique<EditRows>(bodyLayout);
    contentLayout->addWidget(body_);
    // The stretch takes up spare height below the rows, so a short panel stays at the top of the
    // viewport.
    if (scrolls)
        contentLayout->addStretch(1);
}

void EditBaseFrame::setTitle(const std::optional<QString> &title)
{
    // A hidden bar takes no room in the layout, so without a title the body moves up to the top.
    heading_->setVisible(title.has_value());
    if (title)
        heading_->setTitle(*title);
}

void EditBaseFrame::setPadding(const QMargins &padding)
{
    body_->layout()->setContentsMargins(padding);
}
