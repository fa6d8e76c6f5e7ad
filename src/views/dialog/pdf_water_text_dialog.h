// Asks for the text of a PDF water mark; the text is returned exactly as typed.
#pragma once

#include <QWidget>

class BNAlertDialog;
class BNDialogTextField;
class BNTextController;
class OverlayManager;

class PdfWaterTextDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;

    // An empty name is refused with a toast of `overlays`.
    explicit PdfWaterTextDialog(OverlayManager &overlays, QWidget *parent = nullptr);

    BNAlertDialog *alert() const { return alert_; }
    BNDialogTextField *field() const { return field_; }
    BNTextController *text() const { return text_; }

private:
    void submit();

    OverlayManager &overlays_;
    BNTextController *text_;
    BNDialogTextField *field_;
    BNAlertDialog *alert_;
};
