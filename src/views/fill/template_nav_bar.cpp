#include "views/fill/template_nav_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/rotation_animation_tap.h"
#include "views/main/app_images.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr QRgb kLineColor = 0xFFE5E6EB;
constexpr int kSideMargin = 16;

} // namespace

TemplateNavBar::TemplateNavBar(TemplateNavBarArgs args, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    row->setSpacing(8);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_title->setFont(bold);
    row->addWidget(m_title);
    row->addStretch(1);
    apply(std::move(args));
}

RotationAnimationTap *TemplateNavBar::button(const QString &picture, const QString &tooltipKey,
                                             std::function<void()> *callback)
{
    auto *tap = new RotationAnimationTap(AppImages::pixmap(picture, kIconSide), QSize(kIconSide, kIconSide),
                                         [callback] {
                                             if (*callback)
                                                 (*callback)();
                                         },
                                         this);
    FluentTooltipStyle style;
    style.waitDuration = kTooltipWaitMs;
    FluentTooltip::attachTranslated(tap, [tooltipKey] { return LocaleTextUtil::text(tooltipKey); }, style);
    layout()->addWidget(tap);
    return tap;
}

void TemplateNavBar::apply(TemplateNavBarArgs args)
{
    const bool rebuildButtons = !m_built || args.refresh != m_args.refresh || args.reset != m_args.reset;
    m_built = true;
    m_args = std::move(args);
    m_title->setText(m_args.title);
    if (!rebuildButtons)
        return;
    delete m_refresh;
    delete m_reset;
    m_refresh = m_args.refresh ? button(QStringLiteral("nav/nav_refresh.png"), QStringLiteral("generic_refresh"), &m_args.onRefresh)
                               : nullptr;
    m_reset = m_args.reset ? button(QStringLiteral("nav/nav_reset.png"), QStringLiteral("generic_reset"), &m_args.onReset)
                           : nullptr;
}

void TemplateNavBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(kLineColor));
}
