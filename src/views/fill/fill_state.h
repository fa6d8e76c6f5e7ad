// What one fill pane mode holds while the application runs: its label, the input rows, the print choices,
// the printed strip and the scanner's place.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"
#include "views/fill/wrapper_variable_bean.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class MivoraController;

// One printed label of the strip: the document exactly as printed and its picture.
struct FillRecordBean {
    QString documentJson;
    std::optional<QByteArray> coverImage;
};

// Where a horizontal strip stands; the view owns the scrolling and reports its extent.
struct FillScrollPosition {
    int offset = 0;
    int maxExtent = 0;
};

struct FillState {
    static constexpr int kMaxRecords = 20;
    static constexpr double kDefaultPreviewHeight = 306;
    static constexpr double kMinPreviewHeight = 286;
    static constexpr double kMaxPreviewHeight = 410;

    AppFun fillFun = AppFun::fill;
    QList<AppFun> funList = {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun};
    std::optional<TemplateBean> fillTemplate;
    std::unique_ptr<MivoraController> labelController;
    QList<WrapperVariableBean> variableRows;
    QMap<QString, std::optional<QString>> loadedValues;
    QMap<QString, std::optional<QString>> currentValues;
    bool hasSerial = false;
    int serialCounter = 0;
    bool autoClear = true;
    BNTextController copiesController{QStringLiteral("1")};
    int printDirection = 0;
    int printMirror = 0;
    bool printRedBlack = false;
    bool printerReady = false;
    bool canSend = true;
    // Prints of this page handed over whose outcome has not come yet.
    int printsInFlight = 0;
    // A print asked for while the printer was busy with one of this page's: it goes next.
    bool sendWaiting = false;
    QList<FillRecordBean> fillRecords;
    bool recordsExpanded = true;
    FillScrollPosition recordScroll;
    FillScrollPosition rowScroll;
    double previewScale = 1.0;
    double previewHeight = kDefaultPreviewHeight;
    bool rowFocused = false;
    bool quickPrint = false;
    std::optional<int> scanRowIndex;
    bool pointerInside = false;
    EventSubscription eventSubscription;
};
