// The messages that travel on the event bus: plain records, each with at most the payload its sender sets.
// Shared records travel by pointer to const, so every subscriber sees the sender's record and none changes it.
#pragma once

#include "app/bean/file_doc_type.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class DeviceBean;
class DocBean;
class TemplateBean;

using SharedTemplate = std::shared_ptr<const TemplateBean>;

// Account and settings.
struct UserChangeEvent {};
struct UserSetUpdateEvent {};
struct LanguageChangeEvent {};
struct UnitChangeEvent {};
struct MainTabMineRedChangeEvent {};

// Home panes.
struct HomeTabChangeEvent {
    std::variant<SharedTemplate, int> data; // a record opens the pane of its function, a number the cloud page
};
struct HomePdfRefreshEvent {};
struct HomePdfDetailWaterEditEvent {
    bool data = false; // water-mark editing switched on
};
struct HomePdfDetailWaterFrameChangeEvent {};
struct HomePdfDetailWaterValueChangeEvent {};
struct DealImagesChangeEvent {};
struct DealImagesCancelEvent {};

// Cloud page and documents.
struct CloudCountEvent {};
struct CloudIndexChangeEvent {
    int data = 0;
};
struct CloudDocDetailShowEvent {
    std::shared_ptr<const DocBean> data;
};
struct CloudDocDetailCloseEvent {};
struct CloudDocRefreshEvent {
    FileDocType data = FileDocType::other; // the kind whose documents changed
};
struct SearchBarGridCloudEvent {
    bool data = false; // grid rather than list
};
struct SearchBarRefreshCloudEvent {};
struct SearchBarSearchCloudEvent {
    QString data;
};

// Template lists; a null template means several were changed at once.
struct TemplateLocalRefreshEvent {
    SharedTemplate data;
};
struct TemplateNetRefreshEvent {
    SharedTemplate data;
};
struct TemplateLocalDeleteEvent {
    SharedTemplate data;
};
struct TemplateNetDeleteEvent {
    SharedTemplate data;
};
struct TemplateUtilAddEvent {
    SharedTemplate data;
};
struct TemplateUtilLocalRefreshEvent {
    SharedTemplate data;
};
struct TemplateUtilLoginEvent {};
struct TemplateFillCloseEvent {
    SharedTemplate data;
};
struct TemplateFillUpdateEvent {
    SharedTemplate data;
};
struct TemplateFillDeleteEvent {
    SharedTemplate data;
};
struct SceneRefreshEvent {
    QString data; // the classification id a template was published into
};
struct SearchBarGridSceneEvent {
    bool data = false;
};
struct SearchBarSearchSceneEvent {};
struct SearchBarRefreshSceneEvent {
    QString data; // classification id
};
struct SearchBarGridTemplateLocalEvent {
    QString pageType;
    bool isGrid = false;
};
struct SearchBarRefreshTemplateLocalEvent {
    QString pageType;
};
struct SearchBarGridTemplateNetEvent {
    QString pageType;
    bool isGrid = false;
};
struct SearchBarRefreshTemplateNetEvent {
    QString pageType;
};
struct SearchBarGridTemplateContentEvent {
    QString pageType;
    bool isGrid = false;
};
struct SearchBarRefreshTemplateContentEvent {
    QString pageType;
};

// Feedback.
struct FeedbackRefreshEvent {};
struct FeedbackDeleteEvent {};
struct SearchBarRefreshFeedbackEvent {};

// Printers and printing.
struct PrinterStateRefreshEvent {
    std::optional<bool> data; // connection flag; none after a system printer was chosen
};
struct PrinterConnectedEvent {
    std::shared_ptr<const DeviceBean> data;
};
struct PrinterNotifyRefreshEvent {
    QByteArray data; // bytes no pending status query consumed
};
struct PrinterLoadingRefreshEvent {
    QString data; // status text of the running job
};
struct PrintRecordRefreshEvent {};

// Main window.
struct WindowMaximizeEvent {};
struct WindowUnmaximizeEvent {};
struct WindowResizedEvent {};
struct WindowEnterFullScreenEvent {};
struct WindowLeaveFullScreenEvent {};
