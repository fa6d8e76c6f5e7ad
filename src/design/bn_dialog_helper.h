// The one door through which the application opens, attaches and closes its modal dialogs.
#pragma once

#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_button_type.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"

#include <QFuture>
#include <QMargins>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class BNTextController;
class QLabel;

struct BNMessageAlertOptions {
    bool hideNegative = false;
    QString negativeText = DesignTranslation::tr(DesignTranslation::kCancel);
    QString title = DesignTranslation::tr(DesignTranslation::kTip);
    bool warning = false;
};

struct BNThreeAlertOptions {
    QMargins negativePadding{30, 0, 30, 0};
    QMargins positivePadding{30, 0, 30, 0};
    QMargins positivePadding2{30, 0, 30, 0};
    int textMaxLines = 0;
    QString title = DesignTranslation::tr(DesignTranslation::kTip);
    bool wrapLocale = false;
    // Given the message's label once it is built, for a caller whose message follows something that moves on.
    std::function<void(QLabel *message)> onMessage;
};

struct BNInputAlertOptions {
    bool dismissAfterClick = true;
    int maxLength = -1;
    BNDialogActionBar::Callback onPositive;
    QString tag;
    BNTextController *textController = nullptr; // stays the caller's
};

struct BNPickerOptions {
    QString hint = DesignTranslation::tr(DesignTranslation::kChoose);
    std::optional<int> maxHeight;
    std::optional<int> maxWidth;
    QString negativeText = DesignTranslation::tr(DesignTranslation::kCancel);
    QString positiveText = DesignTranslation::tr(DesignTranslation::kSure);
    std::optional<int> selectedIndex;
    QWidget *targetContext = nullptr; // given: a drop-down list attached to this control
    QString title = DesignTranslation::tr(DesignTranslation::kTip);
};

class BNDialogHelper {
public:
    static constexpr qreal kCenterRadius = 8;
    static constexpr qreal kCenterBlur = 8;
    static constexpr qreal kAttachRadius = 4;
    static constexpr qreal kAttachBlur = 2;
    static constexpr qreal kAttachSpread = 1;


    // Shows view on a white rounded card centred over a mask.
    static QFuture<QVariant> showCenterDialog(QWidget *view, bool clickMaskDismiss = true, const QString &tag = {});
    static QFuture<QVariant> showCommonDialog(const std::function<QWidget *()> &builder, bool clickMaskDismiss = true,
                                              const QString &tag = {});
    // Shows view on a small card attached to target; alignment 0 places it below the target, centred.
    static QFuture<QVariant> showAttach(Qt::Alignment alignment, QWidget *view, QWidget *target,
                                        std::function<void()> onDismiss = {}, const QString &tag = {},
                                        bool usePenetrate = false);
    // The same on the overlay a screen was handed.
    static QFuture<QVariant> showAttach(OverlayManager &overlays, Qt::Alignment alignment, QWidget *view,
                                        QWidget *target, std::function<void()> onDismiss = {},
                                        const QString &tag = {}, bool usePenetrate = false);
    static bool dismiss(const QVariant &result = {}, const QString &tag = {});
    // Closes the dialog that holds context, else the topmost one.
    static bool dismissFrom(const QWidget *context, const QVariant &result = {});

    static QFuture<std::optional<BNDialogButtonType>> showMessageAlertDialog(const QString &message,
                                                                            const QString &positiveText,
                                                                            BNMessageAlertOptions options = {});
    static QFuture<std::optional<BNDialogButtonType>>
    showMessageAlertThreeDialog(const QString &message, const QString &negativeText, const QString &positiveText,
                                const QString &positiveText2, BNThreeAlertOptions options = {});
    static QFuture<std::optional<QString>> showInputAlertDialog(const QString &hint, const QString &negativeText,
                                                               const QString &positiveText, const QString &initialText,
                                                               const QString &title, BNInputAlertOptions options = {});

    // Lets the user choose one of labels; the future holds the chosen position.
    static QFuture<std::optional<int>> showSinglePickerIndex(const QStringList &labels, BNPickerOptions options = {});
    template <class T>
    static QFuture<std::optional<T>> showSinglePickerDialog(const std::function<QString(const T &)> &label,
                                                           const QList<T> &items, BNPickerOptions options = {})
    {
        QStringList labels;
        for (const T &item : items)
            labels << label(item);
        return showSinglePickerIndex(labels, std::move(options)).then([items](std::optional<int> index) {
            return index && *index >= 0 && *index < items.size() ? std::optional<T>(items.at(*index))
                                                                 : std::optional<T>();
        });
    }
    static bool dismissSinglePickerDialog(const QVariant &result = {});

    static QFuture<std::optional<BNDialogButtonType>> asButtonType(QFuture<QVariant> future);
};
