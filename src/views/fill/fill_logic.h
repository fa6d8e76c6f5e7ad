// The controller of one fill pane mode: which label the pane shows and remembers, the input rows and what
// typing or scanning puts on the label, printing, the printed strip and the hand-over to the editor. One
// per mode, registered in the service locator under the mode's name for the whole run.
#pragma once

#include "app/utils/app_services.h"
#include "views/fill/fill_state.h"

#include <QFuture>
#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class BusMessage;
class LabelCanvasNode;
class MatchBean;

class FillLogic : public QObject {
    Q_OBJECT
public:
    static constexpr double kScaleStep = 0.1;
    static constexpr double kMaxScaleToGrow = 2.0;
    static constexpr double kMinScaleToShrink = 0.2;
    static constexpr int kStripStep = 84; // one 72-pixel tile and its 12-pixel gap
    static constexpr int kStripAnimationMs = 200;
    static constexpr qint64 kFromEditorTab = 1;
    static constexpr qint64 kToEditor = 2;

    // Follows the events told on the services' bus; the other modes' controllers are looked up in their
    // locator.
    FillLogic(AppFun fun, const AppServices &services, QObject *parent = nullptr);
    ~FillLogic() override;

    // The mode's controller in the services' locator; the first one registered for a mode stays registered.
    static FillLogic *of(const AppServices &services, AppFun fun);
    // The mode's controller when one is registered in locator, else none.
    static FillLogic *find(ServiceLocator &locator, AppFun fun);

    FillState &state() { return state_; }
    const FillState &state() const { return state_; }

    // Public templates have no local identity; open copies of one are told apart by their open time.
    static bool isPublicTemplate(const TemplateBean &bean);

    // Lifecycle the locator drives.
    void onInit();
    void onReady();
    void onClose();

    // Choosing and loading the label.
    QFuture<void> setNewFun(AppFun fun, std::optional<TemplateBean> templateBean = std::nullopt);
    QFuture<void> setNewTemplate(TemplateBean templateBean);
    QFuture<void> selectTemplate();
    QFuture<void> changeTemplate() { return selectTemplate(); }
    QFuture<void> onRefresh();
    QFuture<bool> getDefTemplate();
    QFuture<void> initEvents();
    void clearCanvas();
    void initController();
    QFuture<void> loadData(bool keepIndex = false);
    void processSceneTemplate(TemplateBean &incoming) const;
    bool isSameTemplate(const TemplateBean &other) const;
    void assembleWrapperVariables(bool keep);
    // The text a row starts with when its first bound node has no value of its own.
    static std::optional<QString> nodeText(const LabelCanvasNode &node);

    // Rows and view choices.
    void notifyTextChanged(int index, const QString &text);
    void onFocusChanged(bool focused);
    void changeClearState(bool value);
    void onChangeDirection(int value);
    void onChangeMirror(int value);
    void onRedBlack(bool value);
    void onImageBig();
    void onImageSmall();
    void onImageFit();
    void onDragVertical(double distance);
    QString getFunText() const;
    QString getTipText() const;

    // Printer.
    void onPrinter();
    void printerRefresh();

    // Printing, the printed strip and the editor.
    QFuture<void> onSend();
    void clearAllContents();
    void onRecord(const FillRecordBean &record);
    void clearRecord();
    void showRecord();
    void onLeft();
    void onRight();
    QFuture<void> editTemplate();

    // Scanning.
    bool isScanning() const;
    bool checkScanInputEmpty() const;
    int getNextInputIndex() const;
    void resetIndex();
    QFuture<void> toNextInput();
    QFuture<void> scanSetting();
    QFuture<void> changeQuickPrint(bool value);
    void onPointer(bool inside);
    // The acceptance rule for a text the scanner listener handed over; `shown` is whether the page is.
    QFuture<void> acceptScan(const QString &text, bool shown);
    QFuture<void> gunInputSubmit(int index, QString text);
    QFuture<void> loadScanInfo(QString text, int index);
    // True when the answer changed rows.
    QFuture<bool> netScanInfo(QString text, int index);
    // Puts a goods answer on the rows; false when it names no non-empty value.
    bool applyMatch(const MatchBean &match, int scannedIndex);

signals:
    // The views that depend on the controller rebuild.
    void updateUI();
    // The row list was replaced or refreshed.
    void rowsChanged();
    // The printed strip should move to this offset, animated.
    void recordScrollTo(int offset);

private:
    // The page as it was before a print was handed over, to put back when that print fails.
    struct HandedOver {
        QList<std::optional<QString>> rowTexts;
        QMap<QString, std::optional<QString>> values;
        // The rows' edit count once cleared: while it stands, nothing was typed, scanned, recalled or handed
        // over since, so putting the old values back overwrites nothing the user did. Comparing the values
        // instead would take a later print's cleared rows for untouched ones and lose what that print carried.
        quint64 editsAfter = 0;
        int serialCounter = 0;
        int serialAfter = 0;
        QString printedJson;
    };
    // The page moves on from a print handed over: the serial, the cleared values and the strip.
    HandedOver handOver(const QString &json, const std::optional<QByteArray> &cover);
    // A print that failed takes back what handOver did, as far as the user has not moved on since.
    void takeBack(const HandedOver &before);
    void notify();
    void handleEvent(const BusMessage &message);
    QFuture<void> takeTemplate(TemplateBean templateBean, bool keepIndex = false);
    QFuture<void> loadJsonData();
    void downloadFonts(const QList<nlohmann::ordered_json> &fonts);
    void checkLocal();
    void setRowText(int index, const std::optional<QString> &text);

    FillState state_;
    EventBus &bus_;
    ServiceLocator &locator_;
    // Grows with every change of the rows' texts, whoever makes it.
    quint64 rowEdits_ = 0;
};
