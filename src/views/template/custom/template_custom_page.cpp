#include "views/template/custom/template_custom_page.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_text_controller.h"
#include "views/dialog/dialog_pages.h"
#include "views/template/custom/template_custom_left_bar.h"
#include "views/template/custom/template_custom_right_bar.h"
#include "views/template/custom/template_custom_util.h"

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
    return value > 0 ? value : UnitUtil::local(kFallbackMm);
}

} // namespace

void TemplateCustomPage::installPage()
{
    dialogPages().templateCustom = [](const std::optional<TemplateBean> &templateBean) {
        return new TemplateCustomPage(templateBean);
    };
}

TemplateCustomPage::TemplateCustomPage(const std::optional<TemplateBean> &templateBean, QWidget *parent)
    : QWidget(parent), m_util(new TemplateCustomUtil(this))
{
    setFixedSize(kWidth, kHeight);
    m_util->updateUI = [self = QPointer<TemplateCustomPage>(this)] {
        if (self)
            self->refresh();
    };
    m_util->loadConfig(templateBean);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BNDialogTitleBar(LocaleTextUtil::text(QStringLiteral("template_create"))));
    auto *body = new QHBoxLayout;
    body->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    body->setSpacing(kColumnSpace);
    m_left = new TemplateCustomLeftBar(m_util);
    m_right = new TemplateCustomRightBar;
    body->addWidget(m_left, 1);
    body->addWidget(m_right);
    column->addLayout(body, 1);
    refresh();
}

void TemplateCustomPage::refresh()
{
    if (!m_left || !m_right)
        return;
    m_left->refresh();
    TemplateCustomRightBar::Preview preview;
    preview.type = m_util->type;
    preview.width = previewLength(m_util->widthController->text());
    preview.height = previewLength(m_util->heightController->text());
    preview.widthText = m_util->widthController->text();
    preview.heightText = m_util->heightController->text();
    preview.diameterText = m_util->diameterController->text();
    const QString count = m_util->columnController->text();
    preview.columns = count.isEmpty() ? 1 : int(std::clamp<qint64>(TemplateCustomInputState::wholeReading(count), 1, qint64(TemplateCustomUtil::columnField().max)));
    preview.backgroundColor = m_util->backgroundColor;
    preview.backgroundImage = m_util->backgroundImage;
    preview.backgroundImageData = m_util->backgroundImageData;
    m_right->setPreview(preview);
}
