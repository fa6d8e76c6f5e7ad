/*
 * Lays out a dialog of fixed size whose field shows the label of m_selection, or the hint while
 * there is none. Tapping the field opens the list attached to it; its answer arrives through a
 * continuation, which stores the index and refreshes the field's text. Nothing is reported to the
 * caller until a button closes the dialog: the positive one passes the chosen index on, the
 * negative one closes without a value.
 */
#include "design/bn_single_picker_dialog.h"

#include "design/bn_click.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_icons.h"
#include "design/bn_palette.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace picker_dialog_detail {
constexpr int kPadding = 32;
constexpr int kFieldHeight = 32;
constexpr QRgb kFieldFill = 0xFFF5F5F6;
constexpr QRgb kFieldBorder = 0xFFE1E1E1;
constexpr QRgb kText = 0xFF484A4D;
} // namespace picker_dialog_detail

BNSinglePickerDialog::BNSinglePickerDialog(const QStringList &labels, const QString &title, const QString &hint,
                                           std::optional<int> selectedIndex, const QString &positiveText,
                                           const QString &negativeText, QWidget *parent)
    : QWidget(parent), m_labels(labels), m_hint(hint)
{
    using namespace picker_dialog_detail;
    setFixedSize(kWidth, kHeight);
    BNPalette::fill(this, Qt::white);
    // An index outside the items selects nothing.
    if (selectedIndex && *selectedIndex >= 0 && *selectedIndex < labels.size())
        m_selection = selectedIndex;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new BNDialogTitleBar(title, {}, this));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    outer->addLayout(body, 1);

    auto *fieldView = new QWidget;
    auto *fieldRow = new QHBoxLayout(fieldView);
    fieldRow->setContentsMargins(10, 0, 10, 0);
    m_choice = new QLabel;
    QFont font = m_choice->font();
    font.setPixelSize(12);
    m_choice->setFont(font);
    m_choice->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(QColor::fromRgba(kText).name()));
    fieldRow->addWidget(m_choice, 1);
    auto *arrow = new QLabel;
    arrow->setPixmap(BNIcons::arrowDown(12));
    arrow->setFixedSize(12, 12);
    fieldRow->addWidget(arrow);
    m_field = new BNClick(fieldView, [this] { openList(); },
                          BNClickOptions{5, BNBoxDecoration{QColor::fromRgba(kFieldFill), 5, BNBorderSide{1, QColor::fromRgba(kFieldBorder)},
                                              std::nullopt},
                           std::nullopt});
    m_field->setFixedHeight(kFieldHeight);
    body->addWidget(m_field);
    // Takes the free height between the field and the buttons, which keeps the buttons at the
    // bottom.
    body->addStretch(1);

    BNDialogActionBar::Options bar;
    bar.negativeText = negativeText;
    bar.positiveText = positiveText;
    // Closing is left to the two handlers below, so that confirm() can keep the dialog open when
    // nothing is chosen.
    bar.dismissAfterClick = false;
    bar.onPositive = [this](QWidget *) { confirm(); };
    bar.onNegative = [this](QWidget *) { BNDialogHelper::dismissFrom(this); };
    m_actionBar = new BNDialogActionBar(bar, this);
    body->addWidget(m_actionBar);
    m_choice->setText(shownChoice());
}

QString BNSinglePickerDialog::shownChoice() const
{
    // at() needs an index in range: the constructor drops one that is not, and later ones come
    // from the list opened with these same labels.
    return m_selection ? m_labels.at(*m_selection) : m_hint;
}

void BNSinglePickerDialog::openList()
{
    BNPickerOptions options;
    options.targetContext = m_field;
    // The list opens with the current choice, including one made earlier in this dialog but not
    // yet confirmed.
    options.selectedIndex = m_selection;
    // The dialog may be destroyed before the list answers; the guarded pointer is null then and
    // the answer is dropped.
    QPointer<BNSinglePickerDialog> self(this);
    BNDialogHelper::showSinglePickerIndex(m_labels, options).then(this, [self](std::optional<int> chosen) {
        // A list closed without a choice gives no index, and the earlier selection stays.
        if (!self || !chosen)
            return;
        self->m_selection = chosen;
        self->m_choice->setText(self->shownChoice());
    });
}

void BNSinglePickerDialog::confirm()
{
    // Without a choice there is no index to hand over, so a toast asks for one and the dialog
    // stays open.
    if (!m_selection) {
        // The same words whatever hint the caller gave.
        OverlayManager::instance().showToast(DesignTranslation::tr(DesignTranslation::kChoose));
        return;
    }
    BNDialogHelper::dismissFrom(this, *m_selection);
}
