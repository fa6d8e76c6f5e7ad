// A number box with a drop-down list of whole-number presets (the editor's font size field).
#pragma once

#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/fluent_number_box.h"

class DropdownArrow;

class LabelDropdownNumberBox : public QWidget {
    Q_OBJECT
public:
    static inline const QColor rowHighlight = QColor::fromRgba(0xFFEEF3FF);
    static inline const QColor primaryColor = QColor::fromRgba(0xFF0078D4);
    static inline const QColor presetTextColor = QColor::fromRgba(0xFF3D3E40);

    struct Options {
        FluentNumberBox::Value value{};
        bool integer = false;
        std::function<void(FluentNumberBox::Value)> onChanged{};
        std::function<void(const QString &)> onTextChanged{};
        // The commit: the box was left, or a preset was picked (a whole edit of its own).
        std::function<FluentNumberBox::Value(FluentNumberBox::Value)> onFocusLost{};
        std::optional<qreal> width{};
        qreal height = 32;
        int min = 3;
        int max = 300;
        BNTextStyle style{};
        BNTextStyle disabledStyle{};
        bool enabled = true;
        qreal borderRadius = 4;
        std::optional<BoxConstraints> menuConstraints{};
        int presetFirst = 3;
        int presetLast = 72;
    };

    explicit LabelDropdownNumberBox(Options options, QWidget *parent = nullptr);
    ~LabelDropdownNumberBox() override;

    // The owner's new options; the shown value follows them.
    void setOptions(Options options);
    const Options &options() const { return m_options; }
    FluentNumberBox::Value currentValue() const { return m_current; }
    FluentNumberBox *box() const { return m_box; }
    CustomFlyoutTargetBuilder *target() const { return m_target; }
    QWidget *arrowButton() const { return m_arrowButton; }
    DropdownArrow *arrow() const { return m_arrow; }

    // Opens the preset list; a disabled control opens nothing.
    void openPresets();
    // One row per preset, the one holding the current value (truncated) selected.
    FluentMenuRows presetRows();
    // The state border: the primary colour while the box has focus or the list is open.
    BNBoxDecoration stateBorder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FluentNumberBox::Options boxOptions() const;
    void pick(int preset);

    Options m_options;
    FluentNumberBox::Value m_current;
    CustomFlyoutTargetBuilder *m_target = nullptr;
    FluentNumberBox *m_box = nullptr;
    QWidget *m_arrowButton = nullptr;
    DropdownArrow *m_arrow = nullptr;
};
