// Feedback conversations: a conversation or one message in it, its attachments and unread count.
#pragma once

#include "app/bean/page_bean.h"
#include "app/bean/user_profile_bean.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One attachment of a message.
class ChatArtifactsBean {
public:
    using Json = nlohmann::ordered_json;

    static ChatArtifactsBean fromJson(const Json &json);
    Json toJson() const;

    QString id;
    QString ctime;
    QString cuid;
    QString cuname;
    QString type;
    QString target_id;
    // The file's address.
    QString link;
    QString name;
};

class ChatNumBean {
public:
    using Json = nlohmann::ordered_json;

    static ChatNumBean fromJson(const Json &json);
    Json toJson() const;

    // Replies not read yet.
    qint64 unread = 0;
};

class ChatBean {
public:
    using Json = nlohmann::ordered_json;

    // "artifacts_links" and "time_day" are written for readers elsewhere but recomputed here.
    static ChatBean fromJson(const Json &json);
    Json toJson() const;

    // Sent by the signed-in user; a message without a sender is nobody's own.
    bool isMe() const;
    // Drops what was typed and picked for a reply.
    void resetReplayContent();

    QString id;
    // Creation time as the server writes it.
    QString ctime;
    QString cuid;
    QString cuname;
    QString type;
    QString content;
    QString app_version;
    QString device_info;
    QString contact;
    QString sender_id;
    QString sender_name;
    QString to_id;
    QString to_name;
    UserProfileBean profile;
    ChatNumBean chat_count;
    QList<ChatArtifactsBean> artifacts;
    // The attachments' addresses in order.
    QStringList artifacts_links;
    // The day of ctime as "yyyy-MM-dd"; empty when ctime is no date-time.
    QString time_day;
    // The replies.
    QList<ChatBean> chats;

    // What the feedback screen keeps while the message is shown; never stored.
    bool replayOpen = false;
    // None until the screen gives the message a reply field.
    std::optional<QString> replayText;
    QList<QByteArray> replayImages;
    bool showAllChats = false;
    bool emojiOpen = false;
};

// One page of conversations.
using ChatPageBean = PageBean<ChatBean>;
extern template class PageBean<ChatBean>;
