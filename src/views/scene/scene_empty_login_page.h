// Shown instead of a list that needs a signed-in user: a picture, a text and the way to the sign-in dialog.
#pragma once

#include <QWidget>

class BNButton;
class BNEmptyPage;

class SceneEmptyLoginPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 40;

    // The page showing it reloads through its own user-change subscription once the user has signed in.
    explicit SceneEmptyLoginPage(QWidget *parent = nullptr);

    BNEmptyPage *emptyPage() const { return page_; }
    BNButton *loginButton() const { return button_; }

private:
    BNEmptyPage *page_;
    BNButton *button_;
};
