// The frame both number cells of the printer settings share: title, text field, unit name and two arrows,
// with the typing, arrow and leaving rules of the cell's kind of number.
#pragma once

#include "design/bn_separator_guard.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BNTextController;
class BNTextField;

class DeviceSetNumberCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 47;
    static constexpr int kBoxHeight = 32;

    struct Rules {
        std::function<QString(const QString &oldText, const QString &newText)> type;
        std::function<std::optional<QString>(const QString &)> up;
        std::function<std::optional<QString>(const QString &)> down;
        std::function<QString(const QString &)> leave;
        // Whether the cell takes a decimal mark; a cell of whole numbers refuses a separator with a hint.
        bool decimals;
    };

    DeviceSetNumberCell(BNTextController *controller, const QString &title, Rules rules, QWidget *parent = nullptr);

    BNTextField *field() const { return field_; }
    void tapUp();
    void tapDown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<BNTextController> controller_;
    QString title_;
    Rules rules_;
    // Runs before the rules' typing, so that the digits around a separator the cell does not take never join.
    BNSeparatorGuard guard_;
    QWidget *box_;
    BNTextField *field_;
};
