// The title bar's more menu: the mobile download code, the length unit, the language, the update check
// and the About dialog.
#pragma once

#include "app/utils/app_update.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

class DialogInfoCell;
class EventBus;
class OverlayManager;

class TitleBarMoreDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kRowPadding = 8;
    static constexpr int kArrowSide = 14;

    // The side panels open on overlay; the unit panel tells a new unit through bus.
    TitleBarMoreDialog(OverlayManager &overlay, EventBus &bus, QWidget *parent = nullptr);
    ~TitleBarMoreDialog() override;

    // The rows in their order: download, unit, language, update, about.
    QList<DialogInfoCell *> rows() const { return rows_; }

    // Each closes the menu first and waits until it is gone.
    static QFuture<void> onSystem();
    static QFuture<AppUpdate::Result> onUpdate();
    static QFuture<void> onAbout();

    // The two panels beside the menu; the newest replaces the other.
    void showDownloadPanel();
    void showUnitPanel();
    QWidget *panel() const { return panel_; }

private:
    void openPanel(QWidget *view, QWidget *target, Qt::Alignment alignment, bool leftOfMenu);
    void closePanel();

    OverlayManager &overlay_;
    EventBus &bus_;
    QList<DialogInfoCell *> rows_;
    QPointer<QWidget> panel_;
};
