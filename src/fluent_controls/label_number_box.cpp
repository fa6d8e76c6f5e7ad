/*
 * Assembles a captioned number field once, in the constructor, by translating its options into
 * those of a FluentNumberBox. The unit text and step arrows are built first, because they travel
 * inside the box's options as its suffix; the box follows, and then the outer layout with the
 * caption before it. The arrows hold no value: a click finds the box around them and asks it to
 * step. The options are not applied again later, so a change of state needs a new widget.
 */
#include "fluent_controls/label_number_box.h"

#include "fluent_controls/elided_label.h"
#include "fluent_controls/precision_limit_formatter.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace label_number_box_detail {

// An 8 by 8 chevron with 4 by 1 of padding; greyed while its box is disabled.
class StepArrow : public QAbstractButton {
public:
    StepArrow(bool up, bool boxEnabled, QWidget *parent) : QAbstractButton(parent), m_up(up), m_boxEnabled(boxEnabled)
    {
        setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
        // Clicking an arrow leaves the keyboard focus where it is, so stepping does not end an
        // edit in the box.
        setFocusPolicy(Qt::NoFocus);
        // Has Qt repaint when the pointer enters or leaves, as the fill below depends on
        // underMouse().
        setAttribute(Qt::WA_Hover);
        // The chevron and its padding give 16 by 10, and the coordinates in paintEvent are fixed
        // to that size.
        setFixedSize(8 + 4 + 4, 8 + 1 + 1);
    }
    QColor tint() const { return m_boxEnabled ? QColor::fromRgba(0xFF666666) : LabelNumberBox::arrowTint; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            QPainterPath hover;
            hover.addRoundedRect(QRectF(rect()), 2, 2);
            p.fillPath(hover, QColor::fromRgba(0xFFE5E5E6));
        }
        QPen pen(tint(), 1.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Up and down mirror each other about the middle height of 5: the ends sit at 6.5 and the
        // tip at 3.5 for up, and the reverse for down.
        const qreal top = m_up ? 6.5 : 3.5;
        const qreal tip = m_up ? 3.5 : 6.5;
        p.drawPolyline(QList<QPointF>{{5.5, top}, {8, tip}, {10.5, top}});
    }

private:
    bool m_up;
    bool m_boxEnabled;
};

} // namespace label_number_box_detail

std::shared_ptr<TextInputFilter> LabelNumberBox::defaultFilter(int precision, std::optional<double> min)
{
    // The second argument is true with no minimum or a minimum of -5, and false with a minimum of
    // 0.
    return std::make_shared<PrecisionLimitFormatter>(precision, !min || *min < 0);
}

LabelNumberBox::LabelNumberBox(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    const bool enabled = m_options.enabled;
    FluentNumberBox::Options box;
    box.value = m_options.value;
    box.integer = m_options.integer;
    box.onChanged = m_options.onChanged;
    box.onFocusLost = m_options.onFocusLost;
    box.onSubmitted = m_options.onSubmitted;
    box.min = m_options.min;
    box.max = m_options.max;
    box.smallChange = m_options.smallChange;
    box.largeChange = m_options.largeChange;
    box.precision = m_options.precision;
    // Only an unset optional brings in the default filter; an empty list from the owner counts as
    // its own choice and leaves the box without filters.
    box.inputFormatters = m_options.inputFormatters.value_or(
        QList<std::shared_ptr<TextInputFilter>>{defaultFilter(m_options.precision, m_options.min)});
    // A disabled box ignores the owner's style and takes a fixed colour and size.
    if (enabled) {
        box.style = m_options.style;
    } else {
        box.style.color = disabledTextColor;
        box.style.size = 12;
    }
    box.textAlign = m_options.textAlign;
    box.textInsets = m_options.textInsets;
    box.decoration.radius = m_options.borderRadius;
    box.decoration.border = m_options.border;
    box.backgroundColor = restBackground;
    box.disabledColor = disabledBackground;
    box.enabled = enabled;
    box.mode = m_options.showSteps ? StepButtonMode::inlined : StepButtonMode::none;
    box.unit = m_options.unit.value_or(QString());
    box.wholeNumbersHint = m_options.wholeNumbersHint;

    if (m_options.showSteps) {
        // Created without a parent, since the box that receives it as suffix does not exist yet.
        m_steps = new QWidget;
        auto *row = new QHBoxLayout(m_steps);
        row->setContentsMargins(0, 0, 4, 0);
        row->setSpacing(5);
        // The unit label is part of the suffix, so it is created only when the steps are shown.
        if (m_options.unit)
            row->addWidget(new ElidedLabel(*m_options.unit, m_options.unitStyle));
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        // Equal stretches above and below keep the pair of arrows centred in the box's height.
        column->addStretch(1);
        auto *up = new label_number_box_detail::StepArrow(true, enabled, m_steps);
        auto *down = new label_number_box_detail::StepArrow(false, enabled, m_steps);
        column->addWidget(up);
        column->addWidget(down);
        column->addStretch(1);
        row->addLayout(column);
        // A disabled box is inert: its arrows step nothing.
        if (enabled) {
            // The box is looked up at click time because it is constructed further down; the check
            // covers an arrow that has no box around it.
            connect(up, &QAbstractButton::clicked, this, [up] {
                if (auto *owner = FluentNumberBox::of(up))
                    owner->incrementSmall();
            });
            connect(down, &QAbstractButton::clicked, this, [down] {
                if (auto *owner = FluentNumberBox::of(down))
                    owner->decrementSmall();
            });
        }
        // Must be set before the options are moved into the box below.
        box.suffix = m_steps;
    }
    m_box = new FluentNumberBox(std::move(box));
    m_box->setFixedHeight(qRound(m_options.height));
    if (m_options.width)
        m_box->setFixedWidth(qRound(*m_options.width));

    QBoxLayout *layout = new QBoxLayout(
        m_options.direction == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_options.label) {
        BNTextStyle captionStyle = m_options.labelStyle;
        if (!enabled) {
            captionStyle.color = disabledLabelColor;
            captionStyle.size = 12;
        }
        m_caption = new ElidedLabel(*m_options.label, captionStyle);
        // The fixed policy holds the caption at its hinted width, so spare room in a row goes to
        // the box.
        m_caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The wrapper exists to carry labelMargin, as the outer layout has no margins or spacing.
        auto *captionBox = new QWidget;
        auto *captionLayout = new QVBoxLayout(captionBox);
        captionLayout->setContentsMargins(m_options.labelMargin);
        captionLayout->addWidget(m_caption, 0, Qt::AlignVCenter | Qt::AlignLeft);
        layout->addWidget(captionBox, 0);
    }
    // With a set width the box gets no stretch; otherwise its factor of 1 lets it fill what the
    // caption leaves in a row.
    layout->addWidget(m_box, m_options.width ? 0 : 1);
}
