#include "views/main/preview_template_title_bar.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_style.h"
#include "app/utils/locale_util.h"

#include <QPainter>

namespace {

const BNTextStyle kTextStyle{QColor::fromRgba(0xFF333333), 12, 400, std::nullopt};
constexpr int kMaxLines = 2;

} // namespace

PreviewTemplateTitleBar::PreviewTemplateTitleBar(const QString &title, int columns, double width, double height,
                                                 QWidget *parent)
    : QWidget(parent), text_(text(title, columns, width, height))
{
    setFixedHeight(kHeight);
    setToolTip(text_);
}

QString PreviewTemplateTitleBar::text(const QString &title, int columns, double width, double height)
{
    const LocaleMarks marks = LocaleUtil::marks();
    return marks.labelled(LocaleTextUtil::text(QStringLiteral("template_tag")), title) + marks.gap() +
           marks.labelled(LocaleTextUtil::text(QStringLiteral("generic_specification")),
                          UnitUtil::localSizeString(width, height)) +
           marks.comma() + marks.labelled(LocaleTextUtil::text(QStringLiteral("template_column")), QString::number(columns));
}

void PreviewTemplateTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(kBorder));
    const QRectF box = QRectF(rect()).adjusted(kPadding, 0, -kPadding, -1);
    BNTextPainter::draw(painter, box, text_, kTextStyle, kMaxLines, Qt::AlignLeft | Qt::AlignVCenter);
}
