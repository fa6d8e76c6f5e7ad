// Asks for the text of a PDF water mark; the text is returned exactly as typed.
#pragma once

#include <QWidget>

class BNAlertDialog;
class BNDialogTextField;
class BNTextController;

class PdfWaterTextDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;

    explicit PdfWaterTextDialog(QWidget *parent = nullptr);

    BNAlertDialog *alert() const { return m_alert; }
    BNDialogTextField *field() const { return m_field; }
    BNTextController *text() const { return m_text; }

private:
    void submit();

    BNTextController *m_text;
    BNDialogTextField *m_field;
    BNAlertDialog *m_alert;
};
