// The feedback form: kind, description with its counter, screenshots and contact, and the submit button.
#pragma once

#include <QWidget>

class FeedbackSendUtil;

class FeedbackSendPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackSendPage(FeedbackSendUtil *util, QWidget *parent = nullptr);

    // Shows the form while signed in, the sign-in prompt otherwise.
    void rebuild();

private:
    QWidget *buildForm();

    FeedbackSendUtil *util_;
    QWidget *content_ = nullptr;
};
