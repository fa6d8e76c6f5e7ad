// The home navigation's feedback pane.
#pragma once

#include <QWidget>

class FeedbackSendUtil;

class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    explicit FeedbackPage(QWidget *parent = nullptr);
    ~FeedbackPage() override;

    // Makes the page the feedback function's home pane.
    static void install();

    FeedbackSendUtil *sendUtil() const { return sendUtil_; }

private:
    FeedbackSendUtil *sendUtil_;
};
