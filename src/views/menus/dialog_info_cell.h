// The one-line row every attached more-menu of the application is built from.
#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class BNClick;

struct DialogInfoCellOptions {
    // None: the application's body-text grey.
    std::optional<QColor> textColor;
    QMargins padding;
    // None: as wide as the text.
    std::optional<int> width;
    // None: the row is not clickable and has no hover of its own.
    std::function<void()> onTap;
    // Drawn at the row's right edge (submenu entries).
    QPixmap trailing;
};

class DialogInfoCell : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kTextColor = 0xFF484A4D;
    static constexpr QRgb kDeleteColor = 0xFFFF5252;
    static constexpr int kTextSize = 13;
    static constexpr int kSpacing = 4;

    DialogInfoCell(const QString &title, DialogInfoCellOptions options = {}, QWidget *parent = nullptr);

    // The width a row needs to show its title whole with its padding and trailing picture.
    static int naturalWidth(const QString &title, const DialogInfoCellOptions &options);

    QString title() const { return title_; }
    QColor textColor() const;
    // The clickable area wrapping the row, or nullptr for a row without tap action.
    BNClick *click() const { return click_; }
    // Runs the row's tap action as a click would; false for a row without one.
    bool tap();

private:
    QString title_;
    DialogInfoCellOptions options_;
    BNClick *click_ = nullptr;
};
