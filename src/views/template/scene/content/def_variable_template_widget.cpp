#include "views/template/scene/content/def_variable_template_widget.h"

#include "design/bn_button.h"
#include "design/bn_click.h"
#include "views/main/app_images.h"
#include "views/scene/scene_style.h"
#include "views/template/scene/content/template_content_util.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/unit_text.h"
#include "app/utils/time_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kButtonHeight = 32;
constexpr int kTick = 16;
constexpr int kTop = 10;

TemplateCover coverOf(const TemplateBean &bean)
{
    if (bean.editCoverData)
        return *bean.editCoverData;
    if (!bean.cover.isEmpty())
        return bean.cover;
    return std::monostate();
}

} // namespace

DefVariableTemplateWidget::DefVariableTemplateWidget(TemplateContentUtil *pageUtil, const TemplateBean &templateBean,
                                                     QWidget *parent)
    : QWidget(parent), template_(templateBean)
{
    setFixedHeight(kHeight + kTop);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, kTop, 20, 0);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(12);

    cover_ = new TemplateCoverView(coverOf(templateBean), templateBean.localFileError, 4, 4);
    cover_->setFixedSize(kThumbnail, kThumbnail);
    row->addWidget(cover_);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addStretch(1);
    auto *title = new QLabel;
    title->setFont(BNTextStyle{QColor::fromRgba(scene_style::kTextDark), 14, 400, std::nullopt}.font());
    title->setText(templateBean.title);
    title->setMaximumWidth(260);
    title->setText(title->fontMetrics().elidedText(templateBean.title, Qt::ElideRight, title->maximumWidth()));
    texts->addWidget(title);
    texts->addWidget(new UnitText(templateBean.width, templateBean.height));
    texts->addStretch(1);
    row->addLayout(texts);
    row->addStretch(1);

    if (!templateBean.isPublic()) {
        auto *time = new QLabel(TimeUtil::shownDateTime(templateBean.displayTime));
        time->setFont(BNTextStyle{QColor::fromRgba(scene_style::kTextGrey), 12, 400, std::nullopt}.font());
        row->addWidget(time);
    }

    BNButtonOptions options;
    options.onTap = [pageUtil, bean = templateBean] { pageUtil->onDefault(bean); };
    options.height = kButtonHeight;
    options.cornerRadius = 4;
    options.padding = QMargins(12, 0, 12, 0);
    options.spacing = 4;
    options.fillColor = QColor::fromRgba(scene_style::kBlue);
    options.text = scene_style::text(QStringLiteral("generic_def"));
    options.textStyle = BNTextStyle{Qt::white, 12, 400, std::nullopt};
    options.iconSize = QSize(kTick, kTick);
    options.icon = AppImages::pixmap(QStringLiteral("check_gou.png"), kTick);
    default_ = new BNButton(std::move(options));
    row->addWidget(default_);

    BNClickOptions clickOptions;
    clickOptions.borderRadius = 6;
    clickOptions.decoration = BNBoxDecoration{Qt::white, 6, BNBorderSide{1, QColor::fromRgba(scene_style::kLine)}, {}};
    tap_ = new BNClick(content, [pageUtil, bean = templateBean] { pageUtil->onTapScene(bean); }, clickOptions);
    outer->addWidget(tap_);
}
