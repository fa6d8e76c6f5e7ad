// A dialog's action row: negative, positive and second positive buttons at the right.
#pragma once

#include "design/bn_dialog_button_type.h"

#include <QMargins>
#include <QWidget>

#include <functional>

class BNButton;

// A row whose set of buttons is fixed at construction; later changes go through the button
// accessors.
class BNDialogActionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 32;
    // Space between neighbouring shown buttons, so three of them have 24 pixels of gaps in all.
    static constexpr int kGap = 12;
    using Callback = std::function<void(QWidget *context)>;

    struct Options {
        QString negativeText;
        QString positiveText;
        QString positiveText2;
        Callback onNegative;
        Callback onPositive;
        bool dismissAfterClick = true;
        bool hideNegative = false;
        bool hidePositive = false;
        // Hidden by default, unlike the other two, so a caller must clear this to get a third
        // button.
        bool hidePositive2 = true;
        bool warning = false;
        // No vertical padding, as the button height is fixed by kButtonHeight.
        QMargins negativePadding{30, 0, 30, 0};
        QMargins positivePadding{30, 0, 30, 0};
        QMargins positivePadding2{30, 0, 30, 0};
        int textMaxLines = 0; // 0: no limit
        bool wrapLocale = false;
    };

    explicit BNDialogActionBar(Options options, QWidget *parent = nullptr);

    // Null when the options hide that button, so check before use; the same holds for the other
    // two.
    BNButton *negativeButton() const { return m_negative; }
    BNButton *positiveButton() const { return m_positive; }
    BNButton *positiveButton2() const { return m_positive2; }

private:
    void press(BNDialogButtonType type);

    Options m_options;
    BNButton *m_negative = nullptr;
    BNButton *m_positive = nullptr;
    BNButton *m_positive2 = nullptr;
};
