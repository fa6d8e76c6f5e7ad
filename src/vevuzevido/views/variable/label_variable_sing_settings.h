// The single-name dialog: asks for the name of one new variable, refusing empty names and names in use.
#pragma once

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <optional>

class LabelDialogBaseWidget;
class MivoraController;
class QLineEdit;

class LabelVariableSingSettings : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 220;

    // The new variable's name, none when the dialog was cancelled, closed or dismissed by a click outside.
    static QFuture<std::optional<QString>> show(QWidget *context, MivoraController &controller);

    // The dialog as it shows; its buttons close the dialog holding it.
    explicit LabelVariableSingSettings(MivoraController &controller, QWidget *parent = nullptr);

    LabelDialogBaseWidget *frame() const { return frame_; }
    QLineEdit *nameField() const { return field_; }

private:
    void onConfirm();

    QPointer<MivoraController> controller_;
    LabelDialogBaseWidget *frame_;
    QLineEdit *field_;
    bool asking_ = false;
};
