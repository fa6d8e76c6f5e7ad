/*
 * Fills the two picture panels row by row from the node that infoNode() returns, and turns clicks
 * into ImageEdits calls. Each build reads the node afresh, tolerates a missing one, and hands its
 * values to the controls. The image panel's callbacks hold a guarded pointer to the view and
 * collect the target pictures when they fire. Rows keyed through fresh() get a new key as the
 * build count moves on, while rows with a fixed key can stay, which the threshold slider needs in
 * order to survive a drag. The material panel has the colour row alone.
 */
#include "vevuzevido/views/edit_views/image_view.h"

#include "design/bn_palette.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_flow_row.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_slider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace image_view_detail {

constexpr int kIconSize = 12;
constexpr int kTextSize = 12;
constexpr int kRadius = 4;
constexpr int kInset = 10;

BNTextStyle textStyle(QRgb color)
{
    // Starts from the shared label style and replaces colour and size, so any other property of
    // that style carries over to the panel's texts.
    BNTextStyle style = EditBaseFrame::labelStyle();
    style.color = QColor::fromRgba(color);
    style.size = kTextSize;
    return style;
}

QWidget *greyBox()
{
    // The box has no parent yet; the caller has to put it into a row or layout, which then owns
    // it.
    auto *box = new QWidget;
    box->setFixedHeight(ImageView::kBoxHeight);
    BNPalette::fill(box, MivoraTheme::instance().panelBackgroundColor);
    return box;
}

// One line of text on a grey box, cut with an ellipsis when it does not fit.
class PathBox : public QWidget {
public:
    explicit PathBox(QString text) : text_(std::move(text)) { setFixedHeight(ImageView::kBoxHeight); }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath surface;
        surface.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(surface, MivoraTheme::instance().panelBackgroundColor);
        const BNTextStyle style = textStyle(EditBaseFrame::kDarkText);
        painter.setFont(style.font());
        painter.setPen(style.color);
        // The text keeps 10 pixels free on both sides, so a box 200 pixels wide leaves 180 for it,
        // and the ellipsis is worked out against that 180.
        const QRect inner = rect().adjusted(kInset, 0, -kInset, 0);
        // The metrics come from the painter, so the font has to be set on it before this call or
        // the cut would be measured with another font.
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text_, Qt::ElideRight, inner.width()));
    }

private:
    QString text_;
};

// A caption on the left and a link-style action on the right.
QWidget *titleWithLink(const QString &title, const QString &link, const QString &icon, std::function<void()> onTap)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(title);
    caption->setFont(EditBaseFrame::labelStyle().font());
    line->addWidget(caption);
    // The stretch takes the spare width, which keeps the caption at the left edge and the link at
    // the right.
    line->addStretch(1);
    LabelButtonOptions options;
    options.text = link;
    options.textStyle = textStyle(ImageView::kLinkColor);
    // With an empty icon name no pixmap is made and the spacing keeps its default. With an icon,
    // the hover version takes the link colour, so it matches the text while the pointer is over
    // it.
    if (!icon.isEmpty()) {
        options.icon = EditIcons::pixmap(icon, kIconSize, kIconSize, QColor::fromRgba(EditIcons::kIconColor));
        options.hoverIcon = EditIcons::pixmap(icon, kIconSize, kIconSize, QColor::fromRgba(ImageView::kLinkColor));
        options.spacing = 4;
    }
    options.onPressed = std::move(onTap);
    auto *button = new LabelButton(options);
    // The object name is the translated caption, so a lookup by name depends on the current
    // language.
    button->setObjectName(link);
    line->addWidget(button);
    return row;
}

// An equal-width button with an icon before its text.
LabelButton *actionButton(const QString &icon, const QString &text, std::function<void()> onTap)
{
    // The equal width is not set here: it comes from the callers, who add each button to the line
    // with the same stretch.
    LabelButtonOptions options;
    options.icon = EditIcons::pixmap(icon, 16);
    options.text = text;
    options.textStyle = textStyle(EditBaseFrame::kDarkText);
    options.maxLines = 1;
    options.spacing = 4;
    options.color = MivoraTheme::instance().panelBackgroundColor;
    options.radius = kRadius;
    options.height = ImageView::kBoxHeight;
    options.onPressed = std::move(onTap);
    return new LabelButton(options);
}

// The two halves of a choice side by side in a grey box.
QWidget *choice(LabelButton *first, LabelButton *second)
{
    // The 2 pixel margins inside the 32 pixel box leave 28 pixels of height for the halves, so the
    // grey shows as a frame around the selected white one.
    QWidget *box = greyBox();
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(2, 2, 2, 2);
    line->setSpacing(2);
    line->addWidget(first, 1);
    line->addWidget(second, 1);
    return box;
}

// Notes a press on the slider's track, so the end of a drag can be told from the number box being
// left, which the slider reports as an end too but which only ever sends a typed value.
class PressWatch : public QObject {
public:
    using QObject::QObject;
    // Set by a press on the watched widget and cleared as soon as takeGestureEnd reads it, so one
    // press accounts for one end. Press, drag and release give true; a following end without a new
    // press gives true only if the slider reports wheel steps.
    bool pressed = false;
    // Whether this end closes a drag or wheel steps.
    bool takeGestureEnd(const LabelSlider &slider) { return std::exchange(pressed, false) || slider.wheelChanged(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            pressed = true;
        // The event is only observed; returning true here would keep the press from the track and
        // the slider could not be dragged.
        return false;
    }
};

} // namespace image_view_detail

std::optional<QString> ImageView::title() const
{
    // The node's own label wins when it has one; a missing node or an unset label falls back to
    // the translated default.
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    return osTr(QStringLiteral("new_image"));
}

ImageEdits::Images ImageView::current() const
{
    return ImageEdits::Images::of(controller, adapter);
}

LabelButton *ImageView::_bulderButton(std::function<void()> action, bool selected, const QString &text)
{
    // The selected state is fixed when the button is made, so a changed choice becomes visible
    // once a build makes a new pair of buttons.
    LabelButtonOptions options;
    options.text = text;
    options.textStyle = image_view_detail::textStyle(EditBaseFrame::kDarkText);
    options.selectedTextStyle = image_view_detail::textStyle(kLinkColor);
    options.textAlign = Qt::AlignCenter;
    options.selected = selected;
    options.selectedColor = QColor(Qt::white);
    options.radius = image_view_detail::kRadius;
    options.onPressed = std::move(action);
    auto *button = new LabelButton(options);
    button->setObjectName(text);
    return button;
}

void ImageView::buildChildren(EditRows &rows)
{
    using namespace image_view_detail;
    using Action = ImageEdits::Action;
    const auto info = infoNode();
    // The callbacks below are stored in widgets and may fire after the view is gone. The guarded
    // pointer turns null then, and they do nothing.
    QPointer<ImageView> self(this);
    // Makes a click handler for one action. The pictures are looked up inside the inner lambda, so
    // the action applies to the selection at the time of the click.
    const auto run = [self](Action action) {
        return [self, action] {
            if (self)
                ImageEdits::run(self->current(), action);
        };
    };

    // The key carries the build count, for example "source#3" when the count is 3, so a later
    // count asks for a new row instead of the old one.
    rows.row<QWidget>(fresh(QStringLiteral("source")), 0, 0, [&] {
        return titleWithLink(osTr(QStringLiteral("image_source")), osTr(QStringLiteral("image_replace")), QString(),
                             run(Action::replace));
    });
    // A missing node or an unset path gives an empty string, and the box is then drawn without
    // text.
    const QString path = info && info->binaryPath ? *info->binaryPath : QString();
    rows.row<QWidget>(fresh(QStringLiteral("path")), kSmallGap, 0, [&] {
        auto *box = new PathBox(path);
        box->setObjectName(QStringLiteral("image_path"));
        return box;
    });
    rows.row<QWidget>(fresh(QStringLiteral("actions")), 10, 0, [&] {
        // Side by side where both captions fit, else one under the other.
        auto *row = new EditFlowRow(kButtonGap);
        QBoxLayout *line = row->line();
        line->addWidget(actionButton(QStringLiteral("ic_edit_cutout"), osTr(QStringLiteral("image_one_click_cutout")),
                                     run(Action::cutout)),
                        1);
        line->addWidget(actionButton(QStringLiteral("ic_edit_add_material"),
                                     osTr(QStringLiteral("image_add_to_material")), run(Action::addToMaterial)),
                        1);
        return row;
    });

    rows.row<QLabel>(QStringLiteral("image_print_effect"), kRowGap, 0, [] {
        auto *caption = new QLabel(osTr(QStringLiteral("image_print_effect")));
        caption->setFont(EditBaseFrame::labelStyle().font());
        return caption;
    });
    // Without a node the effect counts as original, so neither effect button is selected and the
    // threshold slider below is left out.
    const NodeImageEffectType effect = info ? info->effectType : NodeImageEffectType::original;
    // The build after the write is what brings the new selection on screen and adds or drops the
    // threshold row.
    const auto effectChoice = [self](NodeImageEffectType type) {
        return [self, type] {
            if (!self)
                return;
            ImageEdits::setEffectType(self->current(), type);
            self->build(); // the default delegate stores the type without notifying
        };
    };
    rows.row<QWidget>(fresh(QStringLiteral("effect")), kSmallGap, 0, [&] {
        return choice(_bulderButton(effectChoice(NodeImageEffectType::blackAndWhite),
                                    effect == NodeImageEffectType::blackAndWhite,
                                    osTr(QStringLiteral("image_effect_black_White"))),
                      _bulderButton(effectChoice(NodeImageEffectType::jitter), effect == NodeImageEffectType::jitter,
                                    osTr(QStringLiteral("image_effect_Jitter"))));
    });
    if (info && effect == NodeImageEffectType::blackAndWhite) {
        // Made again only when its range changes, so a drag survives the rebuilds it causes.
        const QString key = QStringLiteral("threshold:%1:%2").arg(info->minEffectValue).arg(info->maxEffectValue);
        // The range is part of the key: 0 to 255 gives "threshold:0:255". The same range finds the
        // existing slider and the lambda is skipped, so the callbacks set in it have to stay valid
        // across builds.
        auto *slider = rows.row<LabelSlider>(key, kButtonGap, 0, [&] {
            LabelSliderOptions options;
            options.value = info->effectValue;
            options.min = info->minEffectValue;
            options.max = info->maxEffectValue;
            // Steps on the way pass false as the last argument and the end of a gesture passes
            // true, so the two kinds of write stay apart.
            options.onChanged = [self](double value) {
                if (self)
                    ImageEdits::setEffectValue(self->current(), value, false);
            };
            // The end callback needs the slider and its watch, but both exist only after the
            // options are complete. It therefore captures shared holders that are filled further
            // down. They contain guarded pointers, so they do not own the widgets.
            auto made = std::make_shared<QPointer<LabelSlider>>();
            auto watch = std::make_shared<QPointer<PressWatch>>();
            // An end that belongs to neither a press nor the wheel is dropped here, which is the
            // case when the number box is merely left.
            options.onChangeEnd = [self, made, watch](double value) {
                if (self && *made && *watch && (*watch)->takeGestureEnd(**made))
                    ImageEdits::setEffectValue(self->current(), value, true);
            };
            auto *slider = new LabelSlider(options);
            slider->setObjectName(QStringLiteral("threshold"));
            *made = slider;
            *watch = new PressWatch(slider);
            // The filter sits on the track and not on the whole slider, so a press in the number
            // box does not set the flag.
            slider->track()->installEventFilter(*watch);
            return slider;
        });
        // During a drag the handle leads and the stored value follows; writing the value back at
        // that moment could pull the handle away from the pointer.
        if (!slider->isDragging())
            slider->setValue(info->effectValue);
    }

    rows.row<QWidget>(QStringLiteral("zoom"), kRowGap, 0, [&] {
        return titleWithLink(osTr(QStringLiteral("image_zoom")), osTr(QStringLiteral("image_crop")),
                             QStringLiteral("ic_edit_tailor"), run(Action::crop));
    });
    // False also when there is no node, which is why the second button below asks for the node as
    // well: without one, neither half is selected.
    const bool keep = info && info->ratioBox();
    const auto ratioChoice = [self](bool value) {
        return [self, value] {
            if (self)
                ImageEdits::setRatio(self->current(), value);
        };
    };
    rows.row<QWidget>(fresh(QStringLiteral("ratio")), kSmallGap, 0, [&] {
        return choice(_bulderButton(ratioChoice(true), keep, osTr(QStringLiteral("image_zoom_scale"))),
                      _bulderButton(ratioChoice(false), info && !keep, osTr(QStringLiteral("image_zoom_free"))));
    });

    // The fixed key lets the colour row stay while configure gives it the current colour on each
    // build, black if there is no node.
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? info->color() : QColor::fromRgba(EditColor::kBlack), kRowGap,
                     [self](const QColor &color) {
                         if (self)
                             ImageEdits::setColor(ImageEdits::Pictures::of(self->controller, self->adapter), color);
                     },
                     false});
}

std::optional<QString> MaterialView::title() const
{
    const auto info = infoNode();
    // The node's label comes first. Otherwise a symbol gets its own default title, and another
    // code or a missing node gets the material one.
    if (info && info->label)
        return *info->label;
    return osTr(QString::fromLatin1(info && info->code() == NodeCode::symbol ? "new_symbol" : "new_material"));
}

void MaterialView::buildChildren(EditRows &rows)
{
    const auto info = infoNode();
    // Collected once per build and copied into the callback, so the callback needs no pointer to
    // this view, unlike those of the image panel.
    const ImageEdits::Pictures pictures = ImageEdits::Pictures::of(controller, adapter);
    rows.row<EditColor>(QStringLiteral("color"))
        ->configure({info ? info->color() : QColor::fromRgba(EditColor::kBlack), 0,
                     [pictures](const QColor &color) { ImageEdits::setColor(pictures, color); }, false});
}
