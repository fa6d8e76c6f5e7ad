/*
 * Builds small widgets for the dialog pages: translated texts, labels sized in pixels and a
 * bordered frame around a field. A heading is a label whose font is changed once more, and a
 * framed field gets its first border from highlight. Labels and frames come back without a parent,
 * so the caller has to place them in a layout.
 */
#include "views/template/data_source/add/add_data_file/component/data_page_parts.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_palette.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace data_page {

QString translated(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

QLabel *label(const QString &text, QRgb color, int size)
{
    auto *shown = new QLabel(text);
    QFont font = shown->font();
    font.setPixelSize(size);
    shown->setFont(font);
    BNPalette::setTextColor(shown, QColor::fromRgba(color));
    return shown;
}

QLabel *heading(const QString &text)
{
    QLabel *shown = label(text, 0xFF111111, 14);
    QFont font = shown->font();
    font.setWeight(QFont::Medium);
    shown->setFont(font);
    return shown;
}

QFrame *framedField(BNTextField *field)
{
    auto *frame = new QFrame;
    // The style sheet set by highlight selects on this object name; if the two strings differ, the
    // frame loses its border.
    frame->setObjectName(QStringLiteral("dataPageField"));
    frame->setFixedHeight(kFieldHeight);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(field);
    highlight(frame, false);
    return frame;
}

void highlight(QFrame *frame, bool on)
{
    // name() leaves out the alpha byte, so kAccent 0xFF3370FF becomes #3370ff in the style sheet.
    const QString color = QColor::fromRgba(on ? kAccent : kBorder).name();
    frame->setStyleSheet(QStringLiteral("QFrame#dataPageField{border:1px solid %1;border-radius:4px;background:white;}")
                             .arg(color));
}

} // namespace data_page
