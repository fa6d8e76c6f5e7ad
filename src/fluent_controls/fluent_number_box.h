// A one-line number field that steps, clamps, rounds to a precision and reports its value only when the
// text is committed (Enter, a click into it, leaving it, a step).
#pragma once

#include "design/bn_style.h"
#include "fluent_controls/filtered_line_edit.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

enum class StepButtonMode {
    inlined, // step buttons, or the suffix, in the box's end slot
    compact, // an empty end slot and floating step buttons while the box has focus
    none,    // no buttons; keys and the wheel still step
};

class FluentNumberBox : public QWidget {
    Q_OBJECT
public:
    using Value = std::optional<double>;

    static constexpr int compactSlotWidth = 60;
    // How long a word about a value not taken as typed stays beside the box.
    static constexpr int noticeMs = 4000;
    static inline const QColor defaultDisabledColor = QColor::fromRgba(0x4DF9F9F9);
    static inline const QColor activeColor = QColor::fromRgba(0xFFF7F7F9);

    struct Options {
        Value value{};
        bool integer = false; // the number type: integers are truncated toward zero
        std::function<void(Value)> onChanged{};
        std::function<void(const QString &)> onTextChanged{};
        StepButtonMode mode = StepButtonMode::inlined;
        double smallChange = 1;
        double largeChange = 10;
        int precision = 0;
        std::optional<double> min{};
        std::optional<double> max{};
        QList<std::shared_ptr<TextInputFilter>> inputFormatters{};
        QColor cursorColor = QColor::fromRgba(0xFF0078D4);
        BNTextStyle style{};
        Qt::Alignment textAlign = Qt::AlignLeft;
        BNBoxDecoration decoration{};
        BNBoxDecoration foregroundDecoration{}; // drawn over the box
        QMargins textInsets{};
        QWidget *suffix = nullptr; // taken over by the box
        std::optional<QColor> disabledColor{};
        QColor backgroundColor = Qt::white;
        std::optional<bool> enabled{};
        std::function<Value(Value)> onFocusLost{};
        std::function<void(Value)> onSubmitted{};
        // Said beside the box when a separator is kept out of its whole numbers; empty: the editor's words.
        QString wholeNumbersHint{};
        // Written after a bound the box names when it takes a value back within it.
        QString unit{};
    };

    explicit FluentNumberBox(Options options, QWidget *parent = nullptr);
    ~FluentNumberBox() override;

    // The box a view placed inside it (a suffix) belongs to.
    static FluentNumberBox *of(const QWidget *widget);

    const Options &options() const { return m_options; }
    // The owner's new options: follows the value and bounds without reporting.
    void setOptions(Options options);

    FilteredLineEdit *lineEdit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    Value previousValidValue() const { return m_previousValidValue; }
    QWidget *compactOverlay() const { return m_compactOverlay; }

    // Commits the text: parse, clamp, convert, rewrite, and report a changed value when notify is set.
    void updateValue(bool notify = true);
    void incrementSmall() { step(m_options.smallChange); }
    void decrementSmall() { step(-m_options.smallChange); }
    void incrementLarge() { step(m_options.largeChange); }
    void decrementLarge() { step(-m_options.largeChange); }

    // The text written for a value: integers as digits, reals rounded half away from zero to the
    // precision in their shortest form (a whole number keeps ".0" unless the precision is 0).
    static QString format(Value value, bool integer, int precision);
    // The text a box shows before its first commit: reals are not rounded unless the precision is 0.
    static QString initialText(Value value, bool integer, int precision);
    // The text as a decimal number, none when it is not one.
    static std::optional<double> parse(const QString &text);

    // What the box says beside itself about the last value it did not take as typed (separator kept out,
    // decimals cut, a bound taken instead); empty when it says nothing.
    QString notice() const;
    QWidget *noticeView() const { return m_notice; }

    QColor currentBackground() const;
    // Redraws the decoration over the box without touching the value.
    void setForegroundDecoration(const BNBoxDecoration &decoration);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void step(double amount);
    void updateController(Value value);
    void focusChanged(bool focused);
    void buildEndSlot();
    void showCompactOverlay();
    void dismissCompactOverlay();
    void applyLook();
    Value convert(std::optional<double> candidate) const;
    void say(const QString &text);
    void sayInput(InputNotice notice);
    void hideNotice();

    Options m_options;
    FilteredLineEdit *m_edit;
    QHBoxLayout *m_row;
    QWidget *m_endSlot = nullptr;
    QPointer<QWidget> m_compactOverlay;
    Value m_previousValidValue;
    bool m_focused = false;
    bool m_hovered = false;
    QPointer<QWidget> m_notice;
    QTimer m_noticeTimer;
    bool m_noticedThisEdit = false;
};
