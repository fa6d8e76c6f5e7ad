// Feedback conversations: written forms with the derived keys, unread counts and whose message is whose.
#include "app/bean/chat_bean.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "record_test_support.h"

namespace {

using record_test::Json;

const char *const writtenProfile =
    R"({"avatar":"","nickname":"","locale":"","industry_id":"","industry_name":"","signature":"","gender":"UNKNOWN",)"
    R"("new_user_flag":false,"birthday":"","country_code":"","province_code":"","city_code":"","full_area_name":""})";

} // namespace

TEST(ChatRecord, WritersAddDerivedKeysAndReadBackUnchanged)
{
    using record_test::rewrite;
    const std::string reply =
        std::string(R"({"id":"r1","ctime":"","cuid":"","cuname":"","type":"","content":"thanks","app_version":"",)")
        + R"("device_info":"","contact":"","sender_id":"","sender_name":"","to_id":"","to_name":"","profile":)"
        + writtenProfile
        + R"(,"chat_count":{"unread":0},"artifacts":[],"artifacts_links":[],"time_day":"","chats":[]})";
    const std::string chat =
        std::string(R"({"id":"c1","ctime":"2024-03-05 10:20:30","cuid":"7","cuname":"Ann","type":"BUG",)")
        + R"("content":"It jams","app_version":"1.5.1","device_info":"PC","contact":"ann@example.com",)"
          R"("sender_id":"7","sender_name":"Ann","to_id":"1","to_name":"Support","profile":)"
        + writtenProfile
        + R"(,"chat_count":{"unread":2},"artifacts":[)"
          R"({"id":"a1","ctime":"t","cuid":"7","cuname":"Ann","type":"PNG","target_id":"c1","link":"https://example.com/1.png","name":"1.png"},)"
          R"({"id":"a2","ctime":"","cuid":"","cuname":"","type":"","target_id":"","link":"https://example.com/2.png","name":""}],)"
          R"("artifacts_links":["https://example.com/1.png","https://example.com/2.png"],"time_day":"2024-03-05","chats":[)"
        + reply + "]}";
    record_test::expectWrittenForms({
        {"ChatBean", &rewrite<ChatBean>,
         R"({"chats":[{"id":"r1","content":"thanks","chat_count":null}],"time_day":"1999-01-01","artifacts_links":["x"],)"
         R"("artifacts":[{"name":"1.png","link":"https://example.com/1.png","target_id":"c1","type":"PNG","cuname":"Ann",)"
         R"("cuid":7,"ctime":"t","id":"a1"},{"id":"a2","link":"https://example.com/2.png"}],"chat_count":{"unread":"2"},)"
         R"("to_name":"Support","to_id":1,"sender_name":"Ann","sender_id":7,"contact":"ann@example.com","device_info":"PC",)"
         R"("app_version":"1.5.1","content":"It jams","type":"BUG","cuname":"Ann","cuid":"7","ctime":"2024-03-05 10:20:30","id":"c1"})",
         chat},
        {"ChatPageBean", &rewrite<ChatPageBean>,
         R"({"list":[{"id":"r1","content":"thanks"}],"total_page":"3","total_row":21,"page_size":8,"page":1})",
         R"({"page":1,"page_size":8,"total_row":21,"total_page":3,"list":[)" + reply + "]}"},
    });
}

TEST(ChatRecord, DerivedValuesFollowTheirRules)
{
    struct Case {
        const char *what;
        const char *json;
        const char *signedInId;
        const char *expected; // unread | time_day | isMe
    };
    const std::vector<Case> cases = {
        {"no chat_count reads 0 unread", R"({"ctime":"2024-03-05T10:20:30","sender_id":"7"})", "7", "0|2024-03-05|me"},
        {"empty sender is nobody's own, even signed out", R"({"chat_count":{"unread":4},"ctime":""})", "", "4||other"},
        {"another sender", R"({"sender_id":"8","ctime":"not a time"})", "7", "0||other"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SignedInUser::instance().change([&](UserBean &user) { user.id = QString::fromLatin1(c.signedInId); });
        const ChatBean chat = ChatBean::fromJson(Json::parse(c.json));
        EXPECT_EQ(std::to_string(chat.chat_count.unread) + "|" + record_test::text(chat.time_day) + "|"
                      + (chat.isMe() ? "me" : "other"),
                  c.expected);
    }
    UserUtil::resetUser();
    EXPECT_EQ(UserUtil::currentUser().id, QString());
}

TEST(ChatRecord, ReplyDraftIsClearedAndNeverWritten)
{
    ChatBean chat = ChatBean::fromJson(Json::parse(R"({"id":"c1"})"));
    const std::string written = chat.toJson().dump();
    chat.replayOpen = chat.showAllChats = chat.emojiOpen = true;
    chat.replayText = QStringLiteral("draft");
    chat.replayImages = {QByteArray("png1"), QByteArray("png2")};
    EXPECT_EQ(chat.toJson().dump(), written);

    chat.resetReplayContent();
    EXPECT_EQ(chat.replayText, QString());
    EXPECT_TRUE(chat.replayImages.isEmpty());
    EXPECT_TRUE(chat.replayOpen) << "closing the box is the screen's business";

    ChatBean withoutField;
    withoutField.replayImages = {QByteArray("png")};
    withoutField.resetReplayContent();
    EXPECT_FALSE(withoutField.replayText.has_value());
    EXPECT_TRUE(withoutField.replayImages.isEmpty());
}
