// The framed one-line input with a clear button, shown by the input alert.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class BNClick;
class BNTextController;
class BNTextField;

class BNDialogTextField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClearSide = 16;
    static constexpr int kClearPadding = 16;

    struct Options {
        QString hint;
        BNTextController *controller = nullptr; // stays the owner's
        int maxLength = -1;
        std::function<void(const QString &)> onChanged;
        std::function<void(const QString &)> onSubmitted;
    };

    explicit BNDialogTextField(Options options, QWidget *parent = nullptr);

    BNTextField *field() const { return m_field; }
    // The clear button, present while the text is not empty.
    BNClick *clearButton() const { return m_clear; }
    QWidget *clearSpace() const { return m_space; }
    bool isFocused() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncClearButton();

    Options m_options;
    BNTextField *m_field;
    BNClick *m_clear;
    QWidget *m_space;
    bool m_hasText = false;
};
