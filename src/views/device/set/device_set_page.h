// The printer settings dialog: print settings and paper settings of the connected Bluetooth printer, one
// group shown at a time, saved on confirm.
#pragma once

#include "views/device/set/device_set_util.h"

#include <QStringList>
#include <QWidget>

class QStackedWidget;

struct AppServices;

class DeviceSetPage : public QWidget {
    Q_OBJECT
public:
    enum Group { printGroup = 0, paperGroup = 1 };

    DeviceSetPage(CurrentPrinter &printer, const Catalogues &catalogues,
                  std::shared_ptr<nubo::BleClock> clock = nubo::BleClock::system(), QWidget *parent = nullptr);

    // Lets the dialog registry open this page under "PrinterSet".
    static void installPage(const AppServices &services);

    DeviceSetUtil &util() { return *util_; }
    int group() const { return group_; }
    void showGroup(int group);
    // The group picker anchored at the group row.
    void onGroup(QWidget *box);

private:
    void rebuild();

    DeviceSetUtil *util_;
    int group_ = printGroup;
    QStringList groupNames_;
    QWidget *groupRow_ = nullptr;
    QStackedWidget *groups_ = nullptr;
};

// The rows of the print settings group, each shown only when the printer has it.
class DeviceSetListWidget : public QWidget {
    Q_OBJECT
public:
    explicit DeviceSetListWidget(DeviceSetUtil &util, QWidget *parent = nullptr);
};

// The rows of the paper settings group.
class DeviceSetPaperListWidget : public QWidget {
    Q_OBJECT
public:
    explicit DeviceSetPaperListWidget(DeviceSetUtil &util, QWidget *parent = nullptr);
};
