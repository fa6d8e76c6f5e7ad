/*
 * Converts feedback messages, attachments and unread counts to and from JSON. The flat texts go
 * through shared tables; ChatBean::fromJson then adds the nested records, derives artifacts_links
 * and time_day from what it has just read, and calls itself for the replies. The screen's reply
 * state takes no part in the JSON.
 */
#include "app/bean/chat_bean.h"

#include "app/bean/bean_json.h"
#include "app/bean/page_bean_impl.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"

namespace {

using A = ChatArtifactsBean;
using C = ChatBean;

constexpr bean_json::TextField<A> artifactFields[] = {
    {"id", &A::id},     {"ctime", &A::ctime},         {"cuid", &A::cuid}, {"cuname", &A::cuname},
    {"type", &A::type}, {"target_id", &A::target_id}, {"link", &A::link}, {"name", &A::name}};

constexpr bean_json::TextField<C> chatTexts[] = {
    {"id", &C::id},
    {"ctime", &C::ctime},
    {"cuid", &C::cuid},
    {"cuname", &C::cuname},
    {"type", &C::type},
    {"content", &C::content},
    {"app_version", &C::app_version},
    {"device_info", &C::device_info},
    {"contact", &C::contact},
    {"sender_id", &C::sender_id},
    {"sender_name", &C::sender_name},
    {"to_id", &C::to_id},
    {"to_name", &C::to_name}};

} // namespace

ChatArtifactsBean ChatArtifactsBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<A>(json, "attachment", artifactFields);
}

ChatArtifactsBean::Json ChatArtifactsBean::toJson() const
{
    return bean_json::writeTextRecord<A>(*this, artifactFields);
}

ChatNumBean ChatNumBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "unread count");
    ChatNumBean bean;
    bean.unread = NetJsonExtension::getInt(json, "unread");
    return bean;
}

ChatNumBean::Json ChatNumBean::toJson() const
{
    Json json = Json::object();
    json["unread"] = unread;
    return json;
}

ChatBean ChatBean::fromJson(const Json &json)
{
    using R = NetJsonExtension;
    ChatBean bean = bean_json::readTextRecord<C>(json, "message", chatTexts);
    bean.profile = UserProfileBean::fromJson(R::getJsonObject(json, "profile"));
    bean.chat_count = ChatNumBean::fromJson(R::getJsonObject(json, "chat_count"));
    bean.artifacts = R::getList(json, "artifacts", &ChatArtifactsBean::fromJson);
    // Runs once the attachments are read; one with an empty link still adds an entry, so the
    // indexes of both lists match.
    for (const ChatArtifactsBean &artifact : bean.artifacts)
        bean.artifacts_links.append(artifact.link);
    // Needs ctime, which readTextRecord has filled above.
    bean.time_day = TimeUtil::time_yyyy_MM_dd(bean.ctime);
    bean.chats = R::getList(json, "chats", &ChatBean::fromJson);
    return bean;
}

ChatBean::Json ChatBean::toJson() const
{
    Json json = bean_json::writeTextRecord<C>(*this, chatTexts);
    json["profile"] = profile.toJson();
    json["chat_count"] = chat_count.toJson();
    json["artifacts"] = bean_json::records(artifacts);
    json["artifacts_links"] = bean_json::texts(artifacts_links);
    json["time_day"] = bean_json::text(time_day);
    json["chats"] = bean_json::records(chats);
    return json;
}

bool ChatBean::isMe() const
{
    // Without the empty check, a message lacking a sender would count as the user's own whenever
    // the current user's id is empty too.
    return !sender_id.isEmpty() && sender_id == UserUtil::currentUser().id;
}

void ChatBean::resetReplayContent()
{
    // Clears the text inside the optional without resetting it: a message with a reply field keeps
    // one, now empty, and a message without one stays without.
    if (replayText)
        replayText->clear();
    replayImages.clear();
}

// Provides the code that the header's extern template promises; without it, users of ChatPageBean
// could fail to link.
template class PageBean<ChatBean>;
