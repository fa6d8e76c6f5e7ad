// A count of cut lines for the grid split: a label beside a two-digit field with up and down arrows, kept
// between 0 and 10.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BNTextController;
class BNTextField;
class BNButton;

class ImageEditPdfNumCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMax = 10;
    static constexpr QSize kBoxSize{60, 32};

    // The new text after an arrow, or none when the arrow does nothing.
    static std::optional<QString> up(const QString &text);
    static std::optional<QString> down(const QString &text);
    // The text once the field loses focus.
    static QString leave(const QString &text);

    ImageEditPdfNumCell(const QString &label, BNTextController *controller, std::function<void()> onChange,
                        QWidget *parent = nullptr);

    BNTextField *field() const { return field_; }
    BNButton *upArrow() const { return up_; }
    BNButton *downArrow() const { return down_; }
    void tapUp();
    void tapDown();
    void checkInput();

private:
    void apply(const std::optional<QString> &text);

    QPointer<BNTextController> controller_;
    std::function<void()> onChange_;
    BNTextField *field_;
    BNButton *up_;
    BNButton *down_;
};
