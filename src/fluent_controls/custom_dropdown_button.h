// The editor-look drop-down: a list of texts as menu rows reporting an index, title and arrow, and a
// menu as wide as the button.
#pragma once

#include "design/bn_style.h"
#include "fluent_controls/fluent_drop_down_button.h"

#include <QWidget>

class DropdownArrow;
class ElidedLabel;

class CustomDropdownButton : public QWidget {
    Q_OBJECT
public:
    static inline const QColor rowHighlight = QColor::fromRgba(0xFFEEF3FF);

    struct Options {
        qreal height = 32;
        std::optional<qreal> width; // also the menu's width when finite and not 0
        QWidget *titleView = nullptr; // replaces the title text; taken over by the button
        std::optional<QString> title; // none shows the first item
        BNTextStyle style;
        std::optional<BNTextStyle> disabledStyle; // its colour tints the arrow
        QMargins buttonInsets;
        std::function<std::optional<ButtonShape>(const ButtonStates &)> shape;
        std::function<QColor(const ButtonStates &)> background;
        std::optional<QStringList> items;
        std::optional<FluentMenuRows> menuItems; // ready-made rows; items then only give the title
        QMargins menuPadding{8, 8, 8, 8};
        bool menuSelectedAlways = false;
        std::optional<BoxConstraints> menuConstraints;
        std::function<void(int index)> onChanged;
        bool disabled = false;
    };

    explicit CustomDropdownButton(Options options, QWidget *parent = nullptr);

    const Options &options() const { return m_options; }
    void setDisabled(bool disabled);
    FluentDropDownButton *button() const { return m_button; }
    ElidedLabel *titleLabel() const { return m_titleLabel; }
    DropdownArrow *arrow() const { return m_arrow; }

    // The menu's size limits: widened to the given width, else to the context's painted width.
    static std::optional<BoxConstraints> mConstraints(std::optional<BoxConstraints> limits, const QWidget *context,
                                                      std::optional<qreal> width);
    static FluentMenuTheme menuTheme();
    static std::optional<ButtonShape> defaultShape(const ButtonStates &);
    static QColor defaultBackground(const ButtonStates &states);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    FluentMenuRows rows() const;
    void restyle();
    void updateMenuConstraints();

    Options m_options;
    FluentDropDownButton *m_button = nullptr;
    ElidedLabel *m_titleLabel = nullptr;
    DropdownArrow *m_arrow = nullptr;
};
