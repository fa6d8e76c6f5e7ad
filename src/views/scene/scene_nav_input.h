// The search input of the list bars: reports a search text when it is committed, never while it is typed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class BNTextController;
class BNTextField;
class QLineEdit;

// Whether a search field has the keyboard focus. The list's controller owns it, so that it outlives the
// bars rebuilt around it and can put the committed text back when the focus goes.
class SceneFocusNode : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool hasFocus() const { return hasFocus_; }
    void setHasFocus(bool focus)
    {
        if (focus == hasFocus_)
            return;
        hasFocus_ = focus;
        emit focusChanged(focus);
    }

signals:
    void focusChanged(bool hasFocus);

private:
    bool hasFocus_ = false;
};

class SceneNavInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kClearColumn = 30;

    // The controller and the focus node stay the caller's; the input only listens to them.
    SceneNavInput(SceneFocusNode *focusNode, BNTextController *controller,
                  std::function<void(const QString &)> onSearch, QWidget *parent = nullptr);

    bool hasText() const { return hasText_; }
    QLineEdit *lineEdit() const;
    // The clear icon, or nullptr while the field is empty.
    QWidget *clearIcon() const { return clear_; }
    bool showsFocus() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged(const QString &text);
    void buildEnd();

    QPointer<SceneFocusNode> focusNode_;
    QPointer<BNTextController> controller_;
    std::function<void(const QString &)> onSearch_;
    BNTextField *field_;
    QWidget *endColumn_;
    QWidget *clear_ = nullptr;
    bool hasText_ = false;
};
