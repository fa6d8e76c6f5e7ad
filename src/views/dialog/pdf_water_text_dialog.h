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

    BNAlertDialog *alert() const { return alert_; }
    BNDialogTextField *field() const { return field_; }
    BNTextController *text() const { return text_; }

private:
    void submit();

    BNTextController *text_;
    BNDialogTextField *field_;
    BNAlertDialog *alert_;
};
