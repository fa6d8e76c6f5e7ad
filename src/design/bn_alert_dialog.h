// The kit's standard alert card: title bar, content and action row.
#pragma once

#include "design/bn_dialog_action_bar.h"

#include <QWidget>

class BNDialogTitleBar;

struct BNAlertConstraints {
    int minWidth = 430;
    int maxWidth = 430;
    int minHeight = 0;
    int maxHeight = 430;
};

struct BNAlertOptions {
    BNAlertConstraints constraints;
    bool dismissAfterClick = true;
    bool hideNegative = false;
    bool hidePositive = false;
    bool hidePositive2 = true;
    QString positiveText;  // empty: the translated default
    QString positiveText2; // empty: the translated default
    BNDialogActionBar::Callback onPositive;
    bool warning = false;
    QMargins positivePadding{30, 0, 30, 0};
    QMargins positivePadding2{30, 0, 30, 0};
    QMargins negativePadding{30, 0, 30, 0};
    int textMaxLines = 0;
    bool wrapLocale = false;
};

class BNAlertDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 430;
    static constexpr int kMaxHeight = 430;
    static constexpr int kContentPadding = 25;


    // Everything but the content, the negative label and callback and the title.

    BNAlertDialog(QWidget *content, const QString &negativeText, BNDialogActionBar::Callback onNegative,
                  const QString &title, BNAlertOptions options = {}, QWidget *parent = nullptr);

    BNDialogTitleBar *titleBar() const { return m_titleBar; }
    BNDialogActionBar *actionBar() const { return m_actionBar; }
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BNDialogTitleBar *m_titleBar;
    QWidget *m_content;
    BNDialogActionBar *m_actionBar;
};
