// The editor's confirmation alerts in its dialog frame; the result names the button that closed it.
#pragma once

#include <QColor>
#include <QFuture>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>

class LabelDialogBaseWidget;
class MivoraTheme;
class QWidget;

enum class LabelAlertDialogButton { confirm, cancel, remove };

Q_DECLARE_METATYPE(LabelAlertDialogButton)

struct LabelAlertOptions {
    std::optional<QString> title; // none: the editor text "general_tip"
    const MivoraTheme *theme = nullptr; // none: looked up from the context
    std::optional<QString> confirmText;
    std::optional<QColor> confirmBgColor;
    // Given: runs on confirm with the frame, and the dialog stays open until the action closes it
    // (LabelAlertDialog::close).
    std::function<void(QWidget *frame)> onConfirm;
    bool showCancelBtn = true;
};

class LabelAlertDialog {
public:
    static constexpr int kWidth = 440;
    static constexpr QRgb kDeleteColor = 0xFFFF5252;

    using Result = std::optional<LabelAlertDialogButton>;

    // Shows message as a modal dialog; completes with the button that closed it, none when it was
    // dismissed otherwise.
    static QFuture<Result> general(QWidget *context, const QString &message, LabelAlertOptions options = {});
    // Asks to confirm a deletion: a red "tbar_delete" button that closes with remove.
    static QFuture<Result> confirmDelete(QWidget *context, const QString &message);
    // The alert's frame as the dialog shows it; its buttons close the dialog that holds it.
    static LabelDialogBaseWidget *frame(QWidget *context, const QString &message, LabelAlertOptions options = {});
    // Closes the dialog holding the frame with the given button.
    static void close(QWidget *frame, Result button);
};
