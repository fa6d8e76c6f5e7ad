/*
 * Holds a number as editable text and turns that text into a value only when it is committed.
 * Enter, a click into the edit, loss of focus and steps lead to updateValue(), which parses,
 * clamps, rewrites the text through updateController() and reports a result that differs from
 * m_previousValidValue. The edit's events arrive through eventFilter(), which also watches the
 * whole application while the edit has focus, to notice presses elsewhere. The notice label and
 * the compact step panel are children of the window, not of the box, so the box has to place and
 * remove them itself.
 */
#include "fluent_controls/fluent_number_box.h"

#include "ostrel/label_localizations_delegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace number_box_detail {

// Two empty values count as the same; an empty one never equals a number, not even 0.
bool sameValue(const FluentNumberBox::Value &a, const FluentNumberBox::Value &b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

QString shortestReal(double value)
{
    // Negative zero compares equal to 0, so this assignment drops its sign.
    if (value == 0)
        value = 0; // no "-0"
    // The shortest form writes 3 as "3", which becomes "3.0" below, while 2.5 stays "2.5".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QToolButton *stepButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // A button that took focus on a click would make the edit lose it, which commits the text and,
    // in compact mode, dismisses the panel holding the button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Room kept between the box and what it says, and between that and the window's edges.
constexpr int kNoticeGap = 2;
constexpr int kNoticeMargin = 4;
constexpr int kNoticeMaxWidth = 320;

} // namespace number_box_detail

FluentNumberBox::FluentNumberBox(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_edit(new FilteredLineEdit(this))
{
    setAttribute(Qt::WA_Hover);
    // Seeded with the owner's value, so a first commit of unchanged text finds no difference and
    // reports nothing.
    m_previousValidValue = m_options.value;
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_edit, 1);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    m_edit->setText(initialText(m_options.value, m_options.integer, m_options.precision));
    // The flag marks a notice as belonging to the current edit; the next filteredTextEdited clears
    // it and leaves that notice standing instead of hiding it.
    connect(m_edit, &FilteredLineEdit::inputNoticed, this, [this](InputNotice notice) {
        m_noticedThisEdit = true;
        sayInput(notice);
    });
    connect(m_edit, &FilteredLineEdit::filteredTextEdited, this, [this](const QString &text) {
        // An edit taken as typed ends what was said about the one before.
        if (!std::exchange(m_noticedThisEdit, false))
            hideNotice();
        if (m_options.onTextChanged)
            m_options.onTextChanged(text);
    });
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, &FluentNumberBox::hideNotice);
    // The first commit keeps the value as parsed but rewrites the text rounded; the second reads
    // that text back. With precision 2, "1.239" commits 1.239 and shows "1.24", then commits 1.24,
    // so onSubmitted receives the number on screen.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        updateValue();
        updateValue();
        if (m_options.onSubmitted)
            std::function(m_options.onSubmitted)(m_previousValidValue);
    });
    buildEndSlot();
    applyLook();
}

FluentNumberBox::~FluentNumberBox()
{
    // A box being torn down reports nothing, not even the focus it loses on the way.
    m_edit->removeEventFilter(this);
    // The application-wide filter is still installed if the box is destroyed while focused.
    qApp->removeEventFilter(this);
    dismissCompactOverlay();
    // The label belongs to the window and would outlive the box; the QPointer is null if the
    // window has already destroyed it.
    delete m_notice;
}

// The search starts at the parent, so a box passed in does not find itself. Null when no box
// encloses the widget.
FluentNumberBox *FluentNumberBox::of(const QWidget *widget)
{
    for (QObject *o = widget ? widget->parent() : nullptr; o; o = o->parent()) {
        if (auto *box = qobject_cast<FluentNumberBox *>(o))
            return box;
    }
    return nullptr;
}

QString FluentNumberBox::format(Value value, bool integer, int precision)
{
    if (!value)
        return {};
    if (integer)
        return QString::number(qint64(std::trunc(*value)));
    // Scaling, rounding and scaling back: 1.25 at precision 1 becomes 12.5, then 13, and is
    // written "1.3".
    const double factor = std::pow(10.0, precision);
    const double rounded = std::round(*value * factor) / factor;
    // Rounding -0.4 gives negative zero, which is replaced so the text reads "0".
    if (precision == 0)
        return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
    return number_box_detail::shortestReal(rounded);
}

// With precision 2, 1.2345 shows as "1.2345" here and turns into "1.23" only once a commit
// rewrites it.
QString FluentNumberBox::initialText(Value value, bool integer, int precision)
{
    if (!value)
        return {};
    if (integer || precision == 0)
        return format(value, integer, 0);
    return number_box_detail::shortestReal(*value);
}

std::optional<double> FluentNumberBox::parse(const QString &text)
{
    // The pattern is checked before the conversion because QLocale also accepts words such as
    // "inf" and "nan", which must not become values.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    // A "," is the decimal mark of many languages, never a thousands separator here.
    QString normal = text.trimmed();
    // "1,5" reads as 1.5 and "1,234" as 1.234; "1,234.5" ends up with two points and is rejected.
    normal.replace(u',', u'.');
    if (!decimal.match(normal).hasMatch())
        return std::nullopt;
    bool ok = false;
    // A number too large for a double, such as 1e999, matches the pattern but fails here and also
    // yields none.
    const double value = QLocale::c().toDouble(normal, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

FluentNumberBox::Value FluentNumberBox::convert(std::optional<double> candidate) const
{
    if (!candidate)
        return std::nullopt;
    if (m_options.integer) {
        // Truncating -0.5 gives negative zero, so a zero result is returned as plain 0.
        const double whole = std::trunc(*candidate);
        return whole == 0 ? 0.0 : whole;
    }
    return candidate;
}

void FluentNumberBox::updateController(Value value)
{
    const QString text = format(value, m_options.integer, m_options.precision);
    // Starting from the current editing state keeps the caret or selection where it was. If the
    // new text is too short for it, both ends collapse to the end: a caret at 5 in "12.50" lands
    // at 4 in "12.5".
    TextEditingValue next = m_edit->editingValue();
    next.text = text;
    if (next.selectionEnd > text.size())
        next.selectionStart = next.selectionEnd = int(text.size());
    m_edit->setEditingValue(next);
}

// Empty text commits an empty value and is left as it is. Otherwise the order is parse, clamp,
// convert, rewrite, compare. The value kept is not rounded to the precision, only the text is:
// with precision 0, a real 2.6 is stored while the box shows "3".
void FluentNumberBox::updateValue(bool notify)
{
    Value candidate;
    QString boundSaid;
    if (!m_edit->text().isEmpty()) {
        candidate = parse(m_edit->text());
        // Text that is no number falls back to the last committed value. That value may still be
        // clamped, but no bound is announced for it, since the user did not type it.
        const bool typed = candidate.has_value();
        if (!candidate)
            candidate = m_previousValidValue;
        if (candidate) {
            const auto said = [&](const char *key, double bound) {
                if (typed)
                    boundSaid = osTr(QString::fromLatin1(key))
                                    .arg(format(bound, m_options.integer, m_options.precision) + m_options.unit);
            };
            // With max 10, "12" commits 10, rewrites the text as "10" and names the bound. The
            // maximum is tested first, and a value above it is not compared with the minimum.
            if (m_options.max && *candidate > *m_options.max) {
                candidate = m_options.max;
                said("number_at_most", *m_options.max);
            } else if (m_options.min && *candidate < *m_options.min) {
                candidate = m_options.min;
                said("number_at_least", *m_options.min);
            }
        }
        candidate = convert(candidate);
        // Rewritten even when unchanged, so the text always reads in its committed form.
        updateController(candidate);
    }
    // The owner's own corrections (new bounds) are not the user's typing and go unsaid.
    if (notify && !boundSaid.isEmpty())
        say(boundSaid);
    if (number_box_detail::sameValue(candidate, m_previousValidValue))
        return;
    // Stored before the callback runs, so a nested commit compares against the new value and does
    // not report it again.
    m_previousValidValue = candidate;
    // A copy runs: the owner may hand the box new options, this callback among them, while it runs.
    if (notify && m_options.onChanged)
        std::function(m_options.onChanged)(candidate);
}

// Steps from the number in the text, else from the owner's value, else from 0. The sum passes
// through the text on its way to the commit, which bounds it: 8 plus 5 with max 10 is written as
// "13" and ends as "10". It also rounds away binary residue, so 0.1 plus 0.2 at precision 1
// commits 0.3.
void FluentNumberBox::step(double amount)
{
    // Focus comes first, so the wheel works after a button click and leaving the box later
    // commits.
    m_edit->setFocus(Qt::OtherFocusReason);
    double base = 0;
    if (const auto parsed = parse(m_edit->text()))
        base = *parsed;
    else if (m_options.value)
        base = *m_options.value;
    updateController(base + amount);
    updateValue();
    // Called after the commit, so the owner gets the clamped text.
    if (m_options.onTextChanged)
        m_options.onTextChanged(m_edit->text());
}

void FluentNumberBox::setOptions(Options options)
{
    // The old options are kept for the comparisons below, which decide what is rewritten or
    // rebuilt.
    const Options old = std::move(m_options);
    m_options = std::move(options);
    // New options without a suffix keep the present one, so passing null does not remove it.
    if (!m_options.suffix && old.suffix)
        m_options.suffix = old.suffix;

    if (number_box_detail::sameValue(m_options.value, old.value)) {
        // The owner kept its value: once focus has left, show it again without reporting.
        if (m_options.value && m_previousValidValue && !m_edit->hasFocus() &&
            !(*m_options.value == *m_previousValidValue)) {
            updateController(m_options.value);
            updateValue(false);
        }
    } else {
        // Only the text follows here; m_previousValidValue changes at the next commit, which is
        // the one just below when a bound has changed too.
        updateController(m_options.value);
    }
    // Only a new bound that is set can push the value out of range; a bound that was removed needs
    // no commit.
    if ((m_options.min && m_options.min != old.min) || (m_options.max && m_options.max != old.max))
        updateValue(false);
    if (m_options.suffix != old.suffix || m_options.mode != old.mode)
        buildEndSlot();
    applyLook();
}

void FluentNumberBox::buildEndSlot()
{
    // A slot that is the current suffix is spared, as the inlined case uses it again. Deletion is
    // deferred because a rebuild can start inside a click on one of the slot's own buttons: the
    // step reports to the owner, who may call setOptions() with another mode.
    if (m_endSlot && m_endSlot != m_options.suffix) {
        m_row->removeWidget(m_endSlot);
        m_endSlot->deleteLater();
    }
    m_endSlot = nullptr;
    switch (m_options.mode) {
    case StepButtonMode::inlined:
        if (m_options.suffix) {
            m_endSlot = m_options.suffix;
        } else {
            m_endSlot = new QWidget(this);
            auto *column = new QVBoxLayout(m_endSlot);
            column->setContentsMargins(0, 0, 2, 0);
            column->setSpacing(0);
            auto *up = number_box_detail::stepButton(Qt::UpArrow, m_endSlot);
            auto *down = number_box_detail::stepButton(Qt::DownArrow, m_endSlot);
            up->setObjectName(QStringLiteral("up"));
            down->setObjectName(QStringLiteral("down"));
            connect(up, &QToolButton::clicked, this, &FluentNumberBox::incrementSmall);
            connect(down, &QToolButton::clicked, this, &FluentNumberBox::decrementSmall);
            column->addWidget(up);
            column->addWidget(down);
        }
        break;
    case StepButtonMode::compact:
        m_endSlot = new QWidget(this);
        m_endSlot->setFixedWidth(compactSlotWidth);
        break;
    case StepButtonMode::none:
        break;
    }
    if (m_endSlot) {
        m_endSlot->setParent(this);
        m_row->addWidget(m_endSlot, 0);
        // A widget given a new parent, or created under one already on screen, stays hidden until
        // it is shown.
        m_endSlot->show();
    }
}

void FluentNumberBox::applyLook()
{
    m_edit->setInputFilters(m_options.inputFormatters);
    m_edit->setFont(m_options.style.font());
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, m_options.style.color);
    // The edit must not fill its own background, or it would cover the one paintEvent() draws.
    palette.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(palette);
    m_edit->setAlignment(m_options.textAlign | Qt::AlignVCenter);
    m_edit->setTextMargins(m_options.textInsets);
    // An unset flag allows typing, but below it does not by itself activate the step buttons.
    m_edit->setEnabled(m_options.enabled.value_or(true));
    // The built-in step buttons stay active while the owner listens, even when typing is off.
    const bool stepsActive = bool(m_options.onChanged) || m_options.enabled.value_or(false);
    // A suffix belongs to the owner, so any tool buttons inside it are left alone.
    if (m_endSlot && m_endSlot != m_options.suffix) {
        for (auto *button : m_endSlot->findChildren<QToolButton *>())
            button->setEnabled(stepsActive);
    }
    update();
}

QColor FluentNumberBox::currentBackground() const
{
    // Tested first, so a disabled box shows no hover or focus colour.
    if (!m_edit->isEnabled())
        return m_options.disabledColor.value_or(defaultDisabledColor);
    if (m_focused || m_hovered)
        return activeColor;
    return m_options.backgroundColor;
}

void FluentNumberBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A copy, so that the state colour does not overwrite the owner's decoration.
    BNBoxDecoration look = m_options.decoration;
    look.color = currentBackground();
    look.paint(p, QRectF(rect()));
    m_options.foregroundDecoration.paint(p, QRectF(rect()));
}

void FluentNumberBox::setForegroundDecoration(const BNBoxDecoration &decoration)
{
    m_options.foregroundDecoration = decoration;
    update();
}

QString FluentNumberBox::notice() const
{
    // The cast holds because say() is the only place that sets m_notice, and it sets a QLabel.
    return m_notice && m_notice->isVisible() ? static_cast<QLabel *>(m_notice.data())->text() : QString();
}

void FluentNumberBox::sayInput(InputNotice notice)
{
    switch (notice) {
    case InputNotice::wholeNumbers:
        say(m_options.wholeNumbersHint.isEmpty() ? osTr(QStringLiteral("number_whole_only"))
                                                 : m_options.wholeNumbersHint);
        break;
    case InputNotice::decimals:
        say(osPlural(QStringLiteral("number_decimals_most"), m_options.precision));
        break;
    }
}

// Beside the box, under it where the window has room, else over it; on top of everything in the window, and
// never in the way of the pointer.
void FluentNumberBox::say(const QString &text)
{
    using namespace number_box_detail;
    QWidget *window = this->window();
    // The box may have moved to another window since the last notice; a label left in the old one
    // could not be placed beside it.
    if (!m_notice || m_notice->parentWidget() != window) {
        delete m_notice;
        auto *label = new QLabel(window);
        label->setObjectName(QStringLiteral("numberBoxNotice"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("#numberBoxNotice { background: #FFF7E6; color: #7A4A00; border: 1px solid "
                                            "#F0C36D; border-radius: 4px; padding: 3px 6px; font-size: 12px; }"));
        m_notice = label;
    }
    auto *label = static_cast<QLabel *>(m_notice.data());
    label->setText(text);
    // A window 200 wide leaves 192 after both margins; a wide one is capped at 320. The lower
    // limit of 1 keeps the width positive in a tiny window.
    const int room = std::max(1, std::min(kNoticeMaxWidth, window->width() - 2 * kNoticeMargin));
    label->setMaximumWidth(room);
    label->adjustSize();
    const QSize size = label->size();
    const QPoint topLeft = mapTo(window, QPoint(0, 0));
    int y = topLeft.y() + height() + kNoticeGap;
    // In a window 400 high, a box at 370 that is 24 high puts a 20-high label at 396. It would end
    // at 416, past the limit of 396, so it goes above the box at 348.
    if (y + size.height() > window->height() - kNoticeMargin)
        y = topLeft.y() - kNoticeGap - size.height();
    // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow.
    const int x = std::clamp(topLeft.x(), kNoticeMargin, std::max(kNoticeMargin, window->width() - kNoticeMargin - size.width()));
    label->move(x, std::max(0, y));
    label->show();
    label->raise();
    // Starting a running timer restarts it, so a new text gets its full time.
    m_noticeTimer.start(noticeMs);
}

void FluentNumberBox::hideNotice()
{
    m_noticeTimer.stop();
    if (m_notice)
        m_notice->hide();
}

// The label is the window's child and would stay on screen when only the box is hidden.
void FluentNumberBox::hideEvent(QHideEvent *event)
{
    hideNotice();
    QWidget::hideEvent(event);
}

// Disabling the box also disables the edit inside it, which is the state currentBackground()
// tests.
void FluentNumberBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// Serves two installations: on the edit for focus, keys and presses, and on the application, while
// focused, for presses anywhere. Stepping keys return true so the edit does not handle them as
// well; other events continue to their target.
bool FluentNumberBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusChanged(true);
            break;
        case QEvent::FocusOut:
            focusChanged(false);
            break;
        case QEvent::KeyPress: {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Up:
                incrementSmall();
                return true;
            case Qt::Key_Down:
                decrementSmall();
                return true;
            case Qt::Key_PageUp:
                incrementLarge();
                return true;
            case Qt::Key_PageDown:
                decrementLarge();
                return true;
            default:
                break;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // A click into the box commits what it shows against the owner's value.
            m_previousValidValue = m_options.value;
            updateValue();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    // The application filter also sees objects that are not widgets, such as native window
    // objects, so the type is checked before the cast.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && m_focused) {
        auto *target = static_cast<QWidget *>(watched);
        // The compact panel is not a descendant of the box and needs its own test; otherwise
        // pressing its buttons would take focus away and dismiss it.
        const bool inside = target == this || isAncestorOf(target) ||
                            (m_compactOverlay && (target == m_compactOverlay || m_compactOverlay->isAncestorOf(target)));
        // Losing focus commits the text by way of focusChanged(). The press itself still reaches
        // its target.
        if (!inside)
            m_edit->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void FluentNumberBox::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void FluentNumberBox::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void FluentNumberBox::wheelEvent(QWheelEvent *event)
{
    // Without focus the wheel is passed on, so a surrounding scroll area keeps scrolling and the
    // value does not change by accident.
    if (!m_edit->hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->angleDelta().y() > 0)
        incrementSmall();
    else
        decrementSmall();
}

void FluentNumberBox::focusChanged(bool focused)
{
    // While focused, the edit's events pass through both the application filter and the edit's
    // own, so a FocusOut can arrive twice; the second is dropped here and does not commit again.
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
    if (m_options.mode == StepButtonMode::compact) {
        if (focused && !m_compactOverlay)
            showCompactOverlay();
        else if (!focused)
            dismissCompactOverlay();
    }
    if (focused) {
        qApp->installEventFilter(this);
        return;
    }
    qApp->removeEventFilter(this);
    updateValue();
    if (m_options.onFocusLost) {
        // The owner sees the committed value and may return another, which is committed in turn
        // and therefore clamped and reported. An empty result keeps the value; a returned 0 counts
        // as a replacement.
        if (const Value replacement = std::function(m_options.onFocusLost)(m_previousValidValue)) {
            updateController(replacement);
            updateValue();
        }
    }
}

// The panel is parented to the window because it is taller than a one-line box and would be
// clipped inside it.
void FluentNumberBox::showCompactOverlay()
{
    // Before its first layout the box has no place to anchor the buttons to.
    if (!isVisible() || width() <= 0)
        return;
    QWidget *window = this->window();
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("compactOverlay"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#compactOverlay { background: white; border: 0.25px solid #c8c8c8;"
                                        " border-radius: 4px; }"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto *up = number_box_detail::stepButton(Qt::UpArrow, panel);
    auto *down = number_box_detail::stepButton(Qt::DownArrow, panel);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    connect(up, &QToolButton::clicked, this, &FluentNumberBox::incrementSmall);
    connect(down, &QToolButton::clicked, this, &FluentNumberBox::decrementSmall);
    column->addWidget(up, 1);
    column->addWidget(down, 1);
    // A 60-wide slot over the box's end, its panel 50 wide after 10 of space, centred vertically.
    const QPoint origin = mapTo(window, QPoint(width() - compactSlotWidth, height() / 2 - 50));
    // For a box 200 wide and 32 high at (20, 100), origin is (160, 66) and the panel starts at
    // (170, 66), ending flush with the box's right edge at 220.
    panel->setGeometry(QRect(origin + QPoint(10, 0), QSize(compactSlotWidth - 10, 100)));
    panel->show();
    panel->raise();
    m_compactOverlay = panel;
}

// Hides at once but deletes later, since this can run while a click on one of the panel's buttons
// is still being handled.
void FluentNumberBox::dismissCompactOverlay()
{
    if (m_compactOverlay) {
        m_compactOverlay->hide();
        m_compactOverlay->deleteLater();
    }
    m_compactOverlay = nullptr;
}
