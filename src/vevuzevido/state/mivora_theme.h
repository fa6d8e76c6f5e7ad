// The editor's constant look: colours, box shapes, input borders, font weights and text styles.
#pragma once

#include <QColor>
#include <QFont>

struct MvBoxShape {
    double borderWidth;
    QColor borderColor; // invalid when the shape has no border
    double radius;
};

struct MvInputBorder {
    double width;
    QColor color;
    double radius;
    double gap;
};

struct MvTextStyle {
    QColor color;
    double fontSize;
    int weight;

    QFont font() const;
    bool operator==(const MvTextStyle &other) const = default;
};

class MivoraTheme {
public:
    QColor primaryColor{0xFF3370FF};
    QColor borderColor{0xFFCCCCCC};
    QColor selectedBackgroundColor{0xFFEEF3FF};
    QColor hoverBackgroundColor{0xFFDAE5FF};
    QColor panelBackgroundColor{0xFFF7F7F9};
    QColor dividerColor{0xFFEEEEEE};
    MvBoxShape outlinedShape{1, QColor(0xFFEFEEEE), 5};
    MvBoxShape plainShape{0, QColor(), 5};
    QColor disabledColor{0xFFD8D8D8};
    QColor hintColor{0xFFA5A5A5};
    QColor iconColor{0xFF484A4D};
    QColor darkColor{0xFF212124};
    MvInputBorder inputBorder{1, QColor(0xFFEFEEEE), 5, 4};
    MvInputBorder focusedInputBorder{2, QColor(0xFF3370FF), 5, 4};
    QColor titleColor{0xFF333333};
    QColor textColor{0xFF212124};
    QColor placeholderColor{0xFFBBBBBB};
    int normalWeight = 400;
    int boldWeight = 800;
    int mediumWeight = 600;
    double spacing = 3.0;
    double panelWidth = 300.0;
    QColor redColor{0xFFFF0000};
    QColor blackColor{0xFF000000};

    static MvTextStyle textStyle(const QColor &color, double fontSize = 12);
    static MvTextStyle textStyleBold();

    // The one theme every editor part falls back to.
    static const MivoraTheme &instance();
};
