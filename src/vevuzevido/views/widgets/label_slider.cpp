/*
 * Combines a draggable track and a number box over one shared value, current_. Dragging, the wheel
 * and typing all change it through take, which reports the change to the owner and then calls
 * rebuild to bring the box and the track up to date. The end of an edit is reported separately: on
 * release of a drag, when the box loses focus, or when the pointer leaves after wheel use.
 */
#include "vevuzevido/views/widgets/label_slider.h"

#include "fluent_controls/fluent_number_box.h"
#include "vevuzevido/state/mivora_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace label_slider_detail {

constexpr double kTrackHeight = 4;

// Paints the track, thumb and value label; the slider owns the behaviour.
class Track : public BNSliderTrack {
public:
    explicit Track(LabelSlider *slider) : BNSliderTrack(slider, slider), slider_(slider) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = MivoraTheme::instance().primaryColor;
        const double y = height() / 2.0;
        const double thumb = slider_->thumbX();
        // Inset by the thumb's radius on both sides, so the thumb is not cut off at either end.
        const QRectF track(kThumbRadius, y - kTrackHeight / 2, width() - 2 * kThumbRadius, kTrackHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(LabelSlider::kInactiveTrack));
        painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(track.left(), track.top(), thumb - track.left(), kTrackHeight), 2, 2);
        painter.drawEllipse(QPointF(thumb, y), kThumbRadius, kThumbRadius);
        if (slider_->isDragging()) {
            const QString text = slider_->valueLabel();
            QFont font = painter.font();
            font.setPixelSize(11);
            painter.setFont(font);
            // Centred over the thumb and ending one pixel above it: with the thumb at 100 the
            // label spans 82 to 118.
            const QRectF label(thumb - 18, 0, 36, y - kThumbRadius - 1);
            painter.setBrush(accent);
            painter.drawRoundedRect(label, 3, 3);
            painter.setPen(Qt::white);
            painter.drawText(label, Qt::AlignCenter, text);
        }
    }
    void wheelEvent(QWheelEvent *event) override
    {
        // Qt counts a turn away from the user as positive; the slider's sense is the toolkit's, where
        // scrolling up is a negative delta.
        const QPoint delta = event->angleDelta();
        // An upward turn of 120 becomes dy = -120, which scrollBy takes as a step up.
        slider_->scrollBy(-delta.x(), -delta.y());
        event->accept();
    }
    void leaveEvent(QEvent *event) override
    {
        slider_->pointerLeft();
        QWidget::leaveEvent(event);
    }

private:
    LabelSlider *slider_;
};

} // namespace label_slider_detail

LabelSlider::LabelSlider(LabelSliderOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), current_(options_.value)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    track_ = new label_slider_detail::Track(this);
    row->addWidget(track_, 1);
    row->addSpacing(kGap);

    FluentNumberBox::Options box;
    box.value = current_;
    box.integer = false;
    box.precision = 1;
    box.min = options_.min;
    box.max = options_.max;
    box.smallChange = 1;
    box.largeChange = 10;
    box.mode = StepButtonMode::none;
    box.textAlign = Qt::AlignCenter;
    box.style = BNTextStyle{MivoraTheme::instance().textColor, 12, 400, std::nullopt};
    box.backgroundColor = MivoraTheme::instance().panelBackgroundColor;
    box.cursorColor = MivoraTheme::instance().primaryColor;
    box.onChanged = [this](FluentNumberBox::Value value) {
        // The comparison also stops the box from sending a value it was just given by rebuild
        // round through take again.
        if (!value || *value == current_)
            return; // an empty box or an unchanged value
        take(*value);
    };
    box.onFocusLost = [this](FluentNumberBox::Value) {
        // Hands current_ back to the box, which matters if it was left empty, as onChanged ignores
        // that state.
        rebuild();
        if (options_.onChangeEnd)
            options_.onChangeEnd(precisionValue());
        return FluentNumberBox::Value();
    };
    box_ = new FluentNumberBox(box, this);
    box_->setFixedSize(kBoxWidth, kBoxHeight);
    box_->lineEdit()->installEventFilter(this);
    row->addWidget(box_, 0, Qt::AlignVCenter);
    // Comes last because rebuild uses both the track and the box.
    rebuild();
}

// Whole values are cut towards zero, so 2.7 gives 2 and -2.7 gives -2. Otherwise one decimal is
// kept: 2.25 gives 2.3 and -2.25 gives -2.3.
double LabelSlider::precisionOf(double value, bool integer)
{
    if (integer)
        return std::trunc(value);
    return std::round(value * 10) / 10; // halves away from zero
}

QString LabelSlider::valueLabel() const
{
    return options_.integer ? QString::number(qint64(std::trunc(current_)))
                            : QString::number(precisionOf(current_, false), 'f', 1);
}

// For values coming from the owner: the display follows but onChanged is not called, so an owner
// may call this from its own change handler.
void LabelSlider::setValue(double value)
{
    if (value == current_)
        return;
    current_ = value;
    rebuild();
}

double LabelSlider::valueAt(double x) const
{
    return track_->valueAt(x, options_.min, options_.max);
}

double LabelSlider::thumbX() const
{
    return track_->thumbX(current_, options_.min, options_.max);
}

void LabelSlider::dragStart(double x)
{
    // The drag reports its own end, so an earlier wheel change no longer needs the report on
    // leaving.
    wheelChanged_ = false;
    dragging_ = true;
    // A press moves the thumb under the pointer, as the first move of the drag.
    dragMove(x);
}

void LabelSlider::dragMove(double x)
{
    take(valueAt(x));
}

void LabelSlider::dragEnd(double x)
{
    // Cleared before rebuild, so the repaint drops the value label.
    dragging_ = false;
    // Set directly and not through take: the release position reaches the owner only through
    // onChangeEnd.
    current_ = valueAt(x);
    rebuild();
    if (options_.onChangeEnd)
        options_.onChangeEnd(precisionValue());
}

// Moves by one per call whatever the size of the delta, held at the limits: with a maximum of 10,
// 9.5 goes to 10. Vertical movement upwards is tested first and wins over a horizontal part.
void LabelSlider::scrollBy(double dx, double dy)
{
    wheelChanged_ = true;
    double next = current_;
    if (dy < 0)
        next = std::min(current_ + 1, options_.max);
    else if (dy > 0 || dx < 0)
        next = std::max(current_ - 1, options_.min);
    else
        return;
    take(next);
}

void LabelSlider::pointerLeft()
{
    // The flag stays: every later exit reports the end again until a drag or the box takes over.
    if (wheelChanged_ && options_.onChangeEnd)
        options_.onChangeEnd(precisionValue());
}

void LabelSlider::take(double value)
{
    // Stored before the hook runs, so if the owner calls setValue from it, that value stands and
    // rebuild shows it.
    current_ = value;
    if (options_.onChanged)
        options_.onChanged(precisionValue());
    rebuild();
}

void LabelSlider::rebuild()
{
    // Starts from the box's present options, so the callbacks and limits set in the constructor
    // survive and only the value changes.
    FluentNumberBox::Options box = box_->options();
    box.value = current_;
    box_->setOptions(box);
    const bool focused = box_->lineEdit()->hasFocus();
    BNBoxDecoration border;
    border.radius = MivoraTheme::instance().plainShape.radius;
    if (focused)
        border.border = BNBorderSide{1, QColor::fromRgba(kFocusBorder)};
    box_->setForegroundDecoration(border);
    track_->update();
}

bool LabelSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_->lineEdit()) {
        if (event->type() == QEvent::FocusIn) {
            // From here on the box reports the end of the edit when it loses focus. The event is
            // only observed and still reaches the line edit.
            wheelChanged_ = false;
            rebuild();
        }
    }
    return QWidget::eventFilter(watched, event);
}
