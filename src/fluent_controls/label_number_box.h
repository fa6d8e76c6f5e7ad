// The editor's number field: a number box with an optional caption, the editor's border and colours,
// and the unit with a pair of step arrows at its end.
#pragma once

#include "fluent_controls/fluent_number_box.h"

class ElidedLabel;

class LabelNumberBox : public QWidget {
    Q_OBJECT
public:
    static inline const QColor disabledTextColor = QColor::fromRgba(0xFF999999);
    static inline const QColor disabledLabelColor = QColor::fromRgba(0xFFCCCCCC);
    static inline const QColor restBackground = QColor::fromRgba(0xFFF7F7F9);
    static inline const QColor disabledBackground = QColor::fromRgba(0xFFEEEEEE);
    static inline const QColor arrowTint = QColor::fromRgba(0xFFA5A5A5);

    struct Options {
        std::optional<qreal> width{};
        qreal height = 30;
        FluentNumberBox::Value value{};
        bool integer = false;
        std::function<void(FluentNumberBox::Value)> onChanged{};
        std::function<FluentNumberBox::Value(FluentNumberBox::Value)> onFocusLost{};
        std::function<void(FluentNumberBox::Value)> onSubmitted{};
        std::optional<double> min{};
        std::optional<double> max{};
        double smallChange = 1;
        double largeChange = 10;
        int precision = 0;
        std::optional<QList<std::shared_ptr<TextInputFilter>>> inputFormatters{}; // none: the default filter
        BNTextStyle style{};
        Qt::Alignment textAlign = Qt::AlignLeft;
        QMargins textInsets{};
        std::optional<BNBorderSide> border = BNBorderSide{1, QColor::fromRgba(0xFFEFEEEE)};
        qreal borderRadius = 4;
        bool enabled = true;
        std::optional<QString> unit{};
        BNTextStyle unitStyle{};
        std::optional<QString> label{};
        BNTextStyle labelStyle{};
        QMargins labelMargin{};
        Qt::Orientation direction = Qt::Horizontal; // caption left of the box, or above it
        bool showSteps = true;
        // Said beside the box when a separator is kept out of its whole numbers; empty: the editor's words.
        QString wholeNumbersHint{};
    };

    explicit LabelNumberBox(Options options, QWidget *parent = nullptr);

    const Options &options() const { return m_options; }
    FluentNumberBox *box() const { return m_box; }
    ElidedLabel *caption() const { return m_caption; }
    // The unit text and step arrows at the box's end, none when steps are hidden.
    QWidget *steps() const { return m_steps; }

    // The filter a box gets unless its owner brings its own: minus signs only where the minimum allows.
    static std::shared_ptr<TextInputFilter> defaultFilter(int precision, std::optional<double> min);

private:
    Options m_options;
    FluentNumberBox *m_box = nullptr;
    ElidedLabel *m_caption = nullptr;
    QWidget *m_steps = nullptr;
};
