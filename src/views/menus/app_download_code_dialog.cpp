/*
 * Stacks the download code over two centred, translated captions in a column of fixed width.
 */
#include "views/menus/app_download_code_dialog.h"

#include "design/bn_text_fit.h"
#include "design/design_translation.h"
#include "views/menus/menu_pictures.h"
#include "views/menus/menu_support.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Takes a translation key, not finished text, and wraps a long translation onto further lines; the
// label has no parent until the column's layout adopts it.
QLabel *centred(const QString &key, int pixelSize, QColor color)
{
    QLabel *label = menu_support::textLabel(DesignTranslation::tr(key), pixelSize, color);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

AppDownloadCodeDialog::AppDownloadCodeDialog(QWidget *parent) : QWidget(parent)
{
    // The side padding is what the code leaves over: (166 - 150) / 2 = 8 on each side, so the code
    // fills the inner width exactly.
    QVBoxLayout *column = menu_support::menuColumn(this, kWidth, (kWidth - kCodeSide) / 2, 4);
    // A card under the code rather than a list of items: its captions may take a second line.
    setProperty(BNTextFit::kOneLine, false);
    auto *code = new QLabel;
    code->setObjectName(QStringLiteral("appDownloadCode"));
    code->setPixmap(MenuPictures::appDownloadCode(kCodeSide));
    code->setFixedSize(kCodeSide, kCodeSide);
    column->addWidget(code, 0, Qt::AlignHCenter);
    column->addWidget(centred(QStringLiteral("hint_phone_scan_download"), 13, QColor(0x33, 0x33, 0x33)));
    column->addWidget(centred(QStringLiteral("hint_phone_scan_download_tip"), 12, QColor(0x99, 0x99, 0x99)));
}
