// The feedback threads' controller: pages of the user's threads with the support team's replies, the reply
// box of each thread (text, emoji and up to three images) and the removal of a thread.
#pragma once

#include "app/bean/chat_bean.h"
#include "app/utils/event_bus.h"
#include "design/bn_text_controller.h"

#include <nlohmann/json_fwd.hpp>

#include <QFuture>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;
struct ImagePreviewBean;

Q_DECLARE_METATYPE(ChatBean)

class FeedbackRecordUtil : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 8;
    static constexpr int kMaxImages = 3;
    static constexpr int kShownChats = 3;
    static constexpr int kMaxReply = 400;
    static constexpr const char *pagePath = "/api/v1/feedback/feedback-chat-page";
    static constexpr const char *replyPath = "/api/v1/chat/modify";
    static constexpr const char *removePath = "/api/v1/feedback/remove";

    // Listens on bus for reloads and deletes.
    explicit FeedbackRecordUtil(EventBus &bus, QObject *parent = nullptr);

    // Counted from 1.
    int page = 1;
    qint64 totalPage = 1;
    bool isLoading = false;
    QList<ChatBean> list;
    std::function<void()> rebuild;

    void loadConfig();
    // Each ends with true once the page it asked for is shown, or a newer load took over.
    QFuture<bool> loadData();
    QFuture<bool> onRefresh();
    QFuture<bool> onSearchBarRefresh();
    QFuture<bool> onPageChange(int index);

    // The thread actions below take the thread's row in `list`.
    void onReplay(int row);
    void onSeeChats(int row);
    void onEmoji(QWidget *anchor, int row);
    void onAddImage(int row);
    void onDeleteImage(int index, int row);
    void onSeeImage(int index, int row);
    void setReplyText(int row, const QString &text);
    // Validates, then sends behind the loading overlay; true when the reply was taken.
    QFuture<bool> onSend(int row);
    QFuture<bool> sendData(const ChatBean &thread);
    void onMore(QWidget *anchor, int row);
    void updateUI();
    void close();

    // The request bodies.
    static nlohmann::ordered_json replyBody(const ChatBean &thread, const QStringList &links);
    // The viewer over addresses the server gave: anything but a web address shows the error picture, so a
    // server can never make the viewer read a file of this computer.
    static ImagePreviewBean webPreview(const QStringList &addresses, int index);
    // Asks, then removes the thread behind the loading overlay; true when the server removed it.
    // Asks, deletes and tells bus.
    static QFuture<bool> remove(const ChatBean &thread, EventBus &bus);

private:
    ChatBean *thread(int row);
    ChatBean *threadById(const QString &id);
    void onDeleted();

    EventBus &bus_;
    EventSubscription subscription_;
    // Only the answer of the latest load is shown, whatever order the answers come in.
    quint64 latestLoad_ = 0;
    // The emoji picker writes here; each change goes to the thread it was opened for.
    BNTextController emojiText_;
    QString emojiThread_;
};
