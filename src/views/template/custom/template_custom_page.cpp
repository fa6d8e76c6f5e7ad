/*
 * Joins the setup fields with the live preview and keeps both in step with one TemplateCustomUtil.
 * The util calls refresh() after a change, which updates the left column and hands a fresh
 * Preview, read from the text controllers, to the right one. The util is loaded before the columns
 * are built, because the title depends on whether a label is being edited. A language change
 * replaces the left column but keeps the util and its texts.
 */
#include "views/template/custom/template_custom_page.h"

#include "app/utils/guarded_call.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_retire.h"
#include "design/bn_text_controller.h"
#include "views/dialog/dialog_pages.h"
#include "views/screen_context.h"
#include "views/template/custom/template_custom_left_bar.h"
#include "views/template/custom/template_custom_right_bar.h"
#include "views/template/custom/template_custom_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 32;
constexpr int kColumnSpace = 30;
constexpr double kFallbackMm = 10;

// A size the preview cannot read (empty, 0, or two points in a field that still has focus) draws as 10 mm.
double previewLength(const QString &text)
{
    const double value = TemplateCustomInputState::decimalReading(text);
    // The fallback is converted to the display unit, since the text it stands in for is read in
    // that unit too.
    return value > 0 ? value : UnitUtil::local(kFallbackMm);
}

} // namespace

void TemplateCustomPage::installPage(const ScreenContext &context)
{
    // The catalogues are captured by reference and must outlive this registry entry; the settings
    // are copied.
    dialogPages().templateCustom = [&catalogues = context.services.catalogues,
                                    settings = context.settings](const std::optional<TemplateBean> &templateBean) {
        return new TemplateCustomPage(catalogues, settings, templateBean);
    };
}

TemplateCustomPage::TemplateCustomPage(Catalogues &catalogues, const ScreenSettings &settings,
                                       const std::optional<TemplateBean> &templateBean, QWidget *parent)
    : QWidget(parent), util_(new TemplateCustomUtil(catalogues, settings, this))
{
    setFixedSize(kWidth, kHeight);
    // Loading already reports a change, but refresh() returns early while the columns are null.
    // The call at the end of the constructor does the first real update.
    util_->updateUI = guardedCall(this, &TemplateCustomPage::refresh);
    util_->loadConfig(templateBean);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new BNDialogTitleBar(title());
    column->addWidget(title_);
    body_ = new QHBoxLayout;
    body_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    body_->setSpacing(kColumnSpace);
    left_ = new TemplateCustomLeftBar(util_);
    right_ = new TemplateCustomRightBar;
    body_->addWidget(left_, 1);
    body_->addWidget(right_);
    column->addLayout(body_, 1);
    refresh();
}

QString TemplateCustomPage::title() const
{
    return LocaleTextUtil::text(util_->isEdit ? QStringLiteral("template_settings") : QStringLiteral("template_create"));
}

// The fields are made with their texts; a new language makes them again from what the util holds, so what
// was typed stays.
void TemplateCustomPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Events can arrive while the constructor is still running, before there is a column to
    // replace.
    if (event->type() != QEvent::LanguageChange || !left_)
        return;
    title_->setTitle(title());
    // The menu names are translated first, so the new column is built on a util that already holds
    // them.
    util_->translateMenus();
    auto *left = new TemplateCustomLeftBar(util_);
    // replaceWidget() returns the old layout item, which the caller owns. Deleting it frees the
    // item, not the old column widget.
    delete body_->replaceWidget(left_, left);
    // The event goes on to the old column after this returns.
    BNRetire::later(left_);
    left_ = left;
    refresh();
}

void TemplateCustomPage::refresh()
{
    if (!left_ || !right_)
        return;
    left_->refresh();
    TemplateCustomRightBar::Preview preview;
    preview.type = util_->type;
    preview.width = previewLength(util_->widthController->text());
    preview.height = previewLength(util_->heightController->text());
    preview.widthText = util_->widthController->text();
    preview.heightText = util_->heightController->text();
    preview.diameterText = util_->diameterController->text();
    const QString count = util_->columnController->text();
    // An empty count draws one label, "0" is raised to 1 and "25" is lowered to 10. The clamp is
    // done in 64 bits, so a long number is bounded before it is narrowed to int.
    preview.columns = count.isEmpty() ? 1 : int(std::clamp<qint64>(TemplateCustomInputState::wholeReading(count), 1, qint64(TemplateCustomUtil::columnField().max)));
    preview.backgroundColor = util_->backgroundColor;
    preview.backgroundImage = util_->backgroundImage;
    preview.backgroundImageData = util_->backgroundImageData;
    right_->setPreview(preview);
}
