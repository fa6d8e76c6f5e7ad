/*
 * Joins a number box, an arrow button at its end and a flyout of preset rows into one control. The
 * box's settings are derived afresh from the owner's options and the current value whenever either
 * is replaced, and the border is drawn over the box according to focus and the list's open state.
 * A click on the arrow rebuilds the rows and shows them; picking one updates the box first and
 * then reports to the owner through the same callbacks that typing uses.
 */
#include "fluent_controls/label_dropdown_number_box.h"

#include "fluent_controls/custom_dropdown_button.h"
#include "fluent_controls/dropdown_arrow.h"
#include "fluent_controls/precision_limit_formatter.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace dropdown_number_detail {

// The arrow at the end of the box, with a light fill under the pointer.
class ArrowButton : public QAbstractButton {
public:
    explicit ArrowButton(DropdownArrow *arrow)
    {
        setObjectName(QStringLiteral("arrow"));
        // Without focus of its own, the button leaves the keyboard focus in the number box when it
        // is clicked.
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint on enter and leave, which paintEvent needs because it draws according
        // to underMouse().
        setAttribute(Qt::WA_Hover);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->addWidget(arrow, 0, Qt::AlignCenter);
        // The arrow covers part of the button; letting mouse events through makes a click on it
        // count as a click on the button.
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!underMouse())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath hover;
        hover.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(hover, QColor::fromRgba(0xFFE5E5E6));
    }
};

} // namespace dropdown_number_detail

LabelDropdownNumberBox::LabelDropdownNumberBox(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_current(m_options.value)
{
    // The arrow button must exist before the target is built, because the builder callback passes
    // it to the box as its suffix.
    m_arrow = new DropdownArrow;
    m_arrowButton = new dropdown_number_detail::ArrowButton(m_arrow);
    connect(static_cast<QAbstractButton *>(m_arrowButton), &QAbstractButton::clicked, this,
            &LabelDropdownNumberBox::openPresets);

    CustomFlyoutTargetBuilder::Options target;
    target.hoverColor = rowHighlight;
    target.selectedColor = rowHighlight;
    target.placementMode = FlyoutPlacementMode::bottomLeft;
    target.menuPadding = QMargins(8, 8, 12, 8);
    target.menuSelectedAlways = true;
    target.watchOpenState = false;
    m_target = new CustomFlyoutTargetBuilder(
        [this](CustomFlyoutTargetBuilder &) -> QWidget * {
            // The box is made once and handed back on any later call, so its text, focus and event
            // filter survive a rebuild.
            if (!m_box) {
                m_box = new FluentNumberBox(boxOptions());
                m_box->lineEdit()->installEventFilter(this);
            }
            return m_box;
        },
        target, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_target);
    setFixedHeight(qRound(m_options.height));
    if (m_options.width)
        setFixedWidth(qRound(*m_options.width));
    m_arrow->setTint(m_options.enabled ? std::nullopt : std::optional<QColor>(m_options.disabledStyle.color));
    // Needs both m_target and m_box, so it comes after the builder has filled in m_box.
    m_box->setForegroundDecoration(stateBorder());
}

LabelDropdownNumberBox::~LabelDropdownNumberBox()
{
    // The box outlives this object by a moment; its focus changes then are not ours to draw.
    m_box->lineEdit()->removeEventFilter(this);
}

FluentNumberBox::Options LabelDropdownNumberBox::boxOptions() const
{
    FluentNumberBox::Options box;
    // Taken from m_current and not from m_options.value, so that a picked preset shows before the
    // owner sends new options.
    box.value = m_current;
    box.integer = m_options.integer;
    box.onChanged = m_options.onChanged;
    box.onTextChanged = m_options.onTextChanged;
    box.onFocusLost = m_options.onFocusLost;
    box.mode = StepButtonMode::inlined;
    box.smallChange = 1;
    box.largeChange = 10;
    box.precision = 1;
    box.min = m_options.min;
    box.max = m_options.max;
    // The limit of 1 matches box.precision above and the text that pick() reports; change the
    // three together.
    box.inputFormatters = {std::make_shared<PrecisionLimitFormatter>(1)};
    box.cursorColor = primaryColor;
    box.style = m_options.enabled ? m_options.style : m_options.disabledStyle;
    box.textInsets = QMargins(6, 0, 0, 0);
    box.backgroundColor = QColor::fromRgba(0xFFF7F7F9);
    box.disabledColor = QColor::fromRgba(0xFFEEEEEE);
    box.enabled = m_options.enabled;
    box.decoration.radius = m_options.borderRadius;
    // The box's own border is invisible, since stateBorder() is laid over it as the foreground
    // decoration.
    box.decoration.border = BNBorderSide{0, Qt::transparent};
    box.suffix = m_arrowButton;
    return box;
}

void LabelDropdownNumberBox::setOptions(Options options)
{
    m_options = std::move(options);
    // Besides the constructor and pick(), only this changes m_current. A typed value gets there
    // when the owner passes it back in new options, and until then the preset rows mark the older
    // one.
    m_current = m_options.value;
    m_box->setOptions(boxOptions());
    m_arrow->setTint(m_options.enabled ? std::nullopt : std::optional<QColor>(m_options.disabledStyle.color));
    m_box->setForegroundDecoration(stateBorder());
}

BNBoxDecoration LabelDropdownNumberBox::stateBorder() const
{
    const bool active = m_target->isOpen() || (m_box && m_box->lineEdit()->hasFocus());
    BNBoxDecoration border;
    border.radius = m_options.borderRadius;
    border.border = active ? BNBorderSide{1, primaryColor} : BNBorderSide{0, QColor::fromRgba(0xFFEEEEEE)};
    return border;
}

FluentMenuRows LabelDropdownNumberBox::presetRows()
{
    // Truncation lets a fractional size mark a row: 12.7 selects 12. With no value the optional
    // stays empty, equals no i, and no row is selected.
    const std::optional<qint64> current =
        m_current ? std::optional<qint64>(qint64(std::trunc(*m_current))) : std::nullopt;
    FluentMenuRows rows;
    for (int i = m_options.presetFirst; i <= m_options.presetLast; ++i) {
        auto row = FluentMenuFlyoutItem::create(QString::number(i), [this, i] { pick(i); });
        row->selected = current == i;
        row->padding = QMargins(8, 0, 8, 0);
        row->constraints = BoxConstraints{0, BoxConstraints::unbounded, 32, 32};
        row->clickDismiss = true;
        rows.append(row);
    }
    return rows;
}

void LabelDropdownNumberBox::openPresets()
{
    // A disabled control is inert: no list, no pick.
    if (!m_options.enabled)
        return;
    // Rows are rebuilt on each opening so that the selected one follows m_current; items and
    // constraints are set before the flyout is shown.
    m_target->setItems(presetRows());
    m_target->setMenuConstraints(CustomDropdownButton::mConstraints(m_options.menuConstraints, this, m_options.width));
    m_target->showFlyout();
}

void LabelDropdownNumberBox::pick(int preset)
{
    // The value and the box are updated before any callback, so an owner that reads currentValue()
    // from one already sees the pick. Members are read again for each call: if onChanged leads to
    // setOptions() with another value, the later callbacks report that value.
    m_current = double(preset);
    m_box->setOptions(boxOptions());
    // Copies run: the owner may replace the options, these callbacks among them, while they run.
    if (m_options.onChanged)
        std::function(m_options.onChanged)(m_current);
    if (m_options.onTextChanged)
        std::function(m_options.onTextChanged)(FluentNumberBox::initialText(m_current, m_options.integer, 1));
    // A pick is a whole edit, as leaving the box is.
    if (m_options.onFocusLost)
        std::function(m_options.onFocusLost)(m_current);
}

bool LabelDropdownNumberBox::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already moved the focus when it sends these events, so hasFocus() gives the new
    // state. The event is passed on, and the line edit still handles it.
    if (m_box && watched == m_box->lineEdit() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_box->setForegroundDecoration(stateBorder());
    return QWidget::eventFilter(watched, event);
}
