// The feedback form's controller: kind, description, screenshots and contact, and their submission
// (screenshots uploaded one after the other, then one request).
#pragma once

#include "app/bean/menu_bean.h"
#include "app/utils/cache/screen_settings.h"
#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"

#include <nlohmann/json.hpp>

#include <QByteArrayList>
#include <QFuture>
#include <QObject>

#include <functional>

class QWidget;

class CurrentPrinter;
class EventBus;
class SignedInUser;

class FeedbackSendUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxImages = 3;
    static constexpr int kMaxContent = 400;
    static constexpr int kMinContent = 10;
    static constexpr const char *submitPath = "/api/v1/feedback/submit";

    // The contact comes from `user`; a report names `printer` and the device kept in settings.
    FeedbackSendUtil(const SignedInUser &user, const CurrentPrinter &printer, EventBus &bus,
                     const ScreenSettings &settings, QObject *parent = nullptr);

    QList<MenuBean> types;
    BNTextController content;
    BNTextController contact;
    QByteArrayList images;
    int typeIndex = 0;
    QString typeValue;
    std::function<void()> rebuild;

    void loadConfig();
    void loadData();
    void onType(int index);
    // Opens the emoji picker at the button; each emoji goes into the description.
    void onEmoji(QWidget *button);
    void onSeeImage(int index);
    void onDeleteImage(int index);
    // Appends a picked picture's bytes (the page's picker hands them over).
    void addImage(const QByteArray &bytes);
    // Validates, then submits behind the loading overlay; true when the feedback was registered.
    QFuture<bool> onSend();
    QFuture<bool> sendData();
    void clearData();
    void updateUI();
    void close();

    // The number of characters the limit and the minimum count: code points, so an emoji counts once.
    static int length(const QString &text);
    // The request body for these uploaded screenshot addresses.
    nlohmann::ordered_json body(const QStringList &links) const;

private:
    void prefillContact();

    const SignedInUser &user_;
    const CurrentPrinter &printer_;
    EventBus &bus_;
    Setting<SettingForm::text> device_;
    EventSubscription userChanges_;
    EventSubscription languageChanges_;
};
