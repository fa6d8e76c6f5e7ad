// The printer settings dialog's controller: the choices the connected printer offers, the texts of its
// lengths, which rows show, the commands sent on confirm and the paper feed calibration.
#pragma once

#include "app/bean/device_config_bean.h"
#include "app/bean/print_option_bean.h"
#include "design/bn_text_controller.h"
#include "nubo/ble_clock.h"

#include <QList>
#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>

class Catalogues;
class CurrentPrinter;

class DeviceSetUtil : public QObject {
    Q_OBJECT
public:
    // Edits the settings of `printer` with the pick lists of `catalogues`.
    DeviceSetUtil(CurrentPrinter &printer, const Catalogues &catalogues,
                  std::shared_ptr<nubo::BleClock> clock = nubo::BleClock::system(), QObject *parent = nullptr);

    bool inchUnit = false;
    DeviceConfigBean attribute;

    QList<PrintSpeedBean> speedOptions;
    QList<int> densityOptions;
    QList<PrintAfterBean> printAfterOptions;
    QList<PrintMethodBean> printMethodOptions;
    QList<PrintVirtualizeBean> printVirtualizeOptions;
    QList<PrintDensityBean> escDensityOptions;
    QList<PrintLocationBean> escLocationOptions;
    QList<PrintPaperBean> paperOptions;
    QList<int> lineDotOptions;

    PrintSpeedBean speed;
    int densityValue = 0;
    PrintAfterBean printAfter;
    PrintMethodBean printMethod;
    PrintVirtualizeBean printVirtualize;
    PrintDensityBean escDensity;
    PrintLocationBean escLocation;
    PrintPaperBean paper;
    int lineDotValue = 0;

    BNTextController contentMarginText;
    BNTextController marginText;
    BNTextController offsetText;
    BNTextController offsetXText;
    BNTextController offsetYText;

    std::function<void()> refreshCallback;

    void loadData() { updateUI(); }
    void updateUI();

    bool isShowSpeed() const;
    bool isShowPrintAfter() const;
    bool isShowPrintMethod() const;
    bool isShowESCDensity() const;
    bool isShowESCLocation() const;
    bool isShowHorizontal() const;
    bool isShowLineDot() const;
    bool isShowPaperMargin() const;
    bool isShowCalibration() const;

    // Pickers: each opens the kit's single-choice list at the row's box; a pick replaces the choice.
    void onSpeed(QWidget *box);
    void onDensity(QWidget *box);
    void onPrintAfter(QWidget *box);
    void onPrintMethod(QWidget *box);
    void onPrintVirtualize(QWidget *box);
    void onESCDensity(QWidget *box);
    void onESCLocation(QWidget *box);
    void onPaper(QWidget *box);
    void onLineDot(QWidget *box);

    // Sends the commands an ESC printer needs at once, stores every value and closes the dialog; false
    // (dialog left open) when a command or the save failed, or a confirm is running already. Answers once
    // the printer took the commands; nothing waits for it.
    QFuture<bool> onSend();
    // The printer measures its label gap; the answer is the print manager's to handle.
    void learnLabelGap();

    QList<PrintPaperBean> matchPaperList() const;
    QList<PrintAfterBean> matchPrintAfterList() const;

    // The text shown for a stored length: its whole millimetres, or inches with two decimals.
    QString lengthText(double mm) const;
    // A length text back in millimetres; an unchanged text keeps the stored value exactly.
    double lengthValue(const BNTextController &text, double stored) const;
    // The shown texts of the choices.
    QString speedText(const PrintSpeedBean &value) const { return value.shownText(inchUnit); }
    static QString densityText(int value);

    static constexpr int calibrationPauseMs = 300;

private:
    QFuture<bool> sendSettings();

    CurrentPrinter &printer_;
    const Catalogues &catalogues_;
    std::shared_ptr<nubo::BleClock> clock_;
    bool sending_ = false;
};
