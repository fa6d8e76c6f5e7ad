/*
 * Builds the whole widget in its constructor: a disabled text box on top and one row of chips
 * below it. The text box shows what the controller in the logic's state holds, so it follows that
 * controller without code here. Each chip hands its feature back to the logic when tapped. The
 * chips' texts and colours are read from the logic once, while the row is built, so a changed
 * choice shows in their colours only after a new widget is built.
 */
#include "views/template/upload/template_upload_tags_widget.h"

#include "design/bn_button.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/scene/scene_style.h"
#include "views/template/upload/template_upload_logic.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

constexpr int kFeatureLines = 3;
constexpr QRgb kChipText = 0xFF666666;

} // namespace

TemplateUploadTagsWidget::TemplateUploadTagsWidget(TemplateUploadLogic *logic, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Without a logic the widget keeps just its empty layout, and chips() stays empty.
    if (!logic)
        return;

    BNTextField::Options label;
    label.controller = logic->state.featureController;
    label.maxLines = kFeatureLines;
    label.keyboardType = BNTextField::KeyboardType::multiline;
    label.enabled = false;
    label.contentPadding = QMargins(8, 6, 8, 6);
    auto *text = new BNTextField(label);
    // Room for kFeatureLines lines; the 3 must change with that constant. The 16 covers the 6 + 6
    // of vertical padding and 4 to spare: a line spacing of 15 gives 61.
    text->setFixedHeight(3 * text->fontMetrics().lineSpacing() + 16);
    text->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(QColor::fromRgba(scene_style::kLightGrey).name()));
    column->addWidget(text);

    auto *row = new QWidget;
    auto *chipsRow = new QHBoxLayout(row);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    chipsRow->setSpacing(8);
    for (const FeatureBean &feature : logic->state.features) {
        const bool chosen = logic->isFeatureSelected(feature);
        BNButtonOptions options;
        // The feature is captured by value, as the loop's reference ends with its pass; the logic
        // is a bare pointer and must outlive the chip.
        options.onTap = [logic, feature] { logic->onFeature(feature); };
        options.text = QStringLiteral("+") + feature.name;
        options.height = kChipRowHeight - 4;
        options.padding = QMargins(12, 0, 12, 0);
        options.cornerRadius = 4;
        options.fillColor = QColor::fromRgba(chosen ? scene_style::kLightBlue : scene_style::kLightGrey);
        BNTextStyle style;
        style.color = QColor::fromRgba(chosen ? scene_style::kBlue : kChipText);
        style.size = 12;
        options.textStyle = style;
        auto *chip = new BNButton(std::move(options));
        chips_ << chip;
        chipsRow->addWidget(chip);
    }
    // The stretch takes the spare width, so a few chips stay at the left instead of spreading out.
    chipsRow->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(kChipRowHeight);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable row fills the viewport when the chips are few, yet keeps its minimum width when
    // they are many, which leaves something to scroll.
    scroll->setWidgetResizable(true);
    scroll->setWidget(row);
    // The row also scrolls by dragging it with the mouse, as on a touch screen or trackpad.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    column->addWidget(scroll);
}
