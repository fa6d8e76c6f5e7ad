// Opens one flyout at a time against a target widget and reports when and with what it closed.
#pragma once

#include "fluent_controls/flyout_overlay.h"

#include <QFuture>
#include <QObject>
#include <QPointer>

class FlyoutController : public QObject {
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget *(FlyoutOverlay *overlay)>;

    explicit FlyoutController(QObject *parent = nullptr);
    ~FlyoutController() override;

    bool isOpen() const { return m_overlay != nullptr; }
    FlyoutOverlay *overlay() const { return m_overlay; }

    // Shows the built content in a barrier over the target's window. The future yields the value the
    // flyout was closed with, an invalid variant when it was dismissed. An open flyout is closed first.
    QFuture<QVariant> showFlyout(QWidget *target, const ContentBuilder &builder, FlyoutOptions options);
    void close(const QVariant &value = {});

signals:
    void openChanged();

private:
    QPointer<FlyoutOverlay> m_overlay;
};
