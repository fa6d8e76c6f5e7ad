// Server texts and envelopes: error texts, the error log, the tutorial link, upload tickets and the
// answer envelope.
#include "app/bean/course_bean.h"
#include "app/bean/err_locale_bean.h"
#include "app/bean/error_log_bean.h"
#include "app/bean/oss_bean.h"
#include "app/net/net_response.h"
#include "record_test_support.h"

namespace {

using record_test::Json;
using record_test::text;

} // namespace

// Where a row shuffles its input keys, the expected order can come only from the writer. The rows
// also pin conversions made on the way: the number id 5 is written as the text "5", the text "1"
// as the number 1, a default of "yes" as 0, and the course's position is dropped. The envelope's
// data is carried as it came, with b still before a.
TEST(ServerTextRecord, WritersKeepTheirKeyOrderAndReadBackUnchanged)
{
    using record_test::rewrite;
    record_test::expectWrittenForms({
        {"ErrLocaleBean", &rewrite<ErrLocaleBean>,
         R"({"i18ns":[{"cuname":"ops","cuid":"2","uqid":"u","value":"Name already used","name":"NAME_REPEAT",)"
         R"("locale":"en_US","app":"tagwell","ctime":"t","id":5}],"locale":{"def":"1","language":"English","name":"English US","code":"en_US"}})",
         R"({"locale":{"code":"en_US","name":"English US","language":"English","def":1},)"
         R"("i18ns":[{"id":"5","ctime":"t","app":"tagwell","locale":"en_US","name":"NAME_REPEAT","value":"Name already used",)"
         R"("uqid":"u","cuid":"2","cuname":"ops"}]})"},
        {"LocalBean with an unreadable default", &rewrite<LocalBean>, R"({"code":"zh_CN","def":"yes"})",
         R"({"code":"zh_CN","name":"","language":"","def":0})"},
        {"ErrorLogBean", &rewrite<ErrorLogBean>,
         R"({"list":[{"cur_device":null,"deviceInfo":"{}","appVersion":"1.5.1","error":"[ble] lost","time":"2024-01-02 03:04:05"}]})",
         R"({"list":[{"time":"2024-01-02 03:04:05","error":"[ble] lost","appVersion":"1.5.1","deviceInfo":"{}","cur_device":null}]})"},
        {"CourseBean", &rewrite<CourseBean>, R"({"link":"https://example.com/learn","position":"MINE"})",
         R"({"link":"https://example.com/learn"})"},
        {"NetResponse", &rewrite<NetResponse>, R"({"data":{"b":1,"a":[2]},"code":"OK","msg":"done","err":0})",
         R"({"err":0,"msg":"done","code":"OK","data":{"b":1,"a":[2]}})"},
    });
}

// Writing and reading are not mirror images here: toJson puts the printer in, fromJson leaves it
// out, so writing the entry a second time gives null under cur_device.
TEST(ServerTextRecord, ErrorLogEntryReadsBackWithoutItsPrinter)
{
    ErrorLogDetailBean entry;
    entry.error = QStringLiteral("print failed");
    entry.cur_device = DeviceBean(QStringLiteral("P1"), QStringLiteral("AA:BB"));
    const Json written = entry.toJson();
    ASSERT_TRUE(written.at("cur_device").is_object());
    EXPECT_EQ(written.at("cur_device"), entry.cur_device->toJson());

    const ErrorLogDetailBean read = ErrorLogDetailBean::fromJson(written);
    EXPECT_FALSE(read.cur_device.has_value());
    EXPECT_EQ(read.error, entry.error);
    EXPECT_TRUE(read.toJson().at("cur_device").is_null());
}

TEST(ServerTextRecord, EnvelopeReadsErrTolerantly)
{
    // The data column is the dumped JSON, or none when the envelope holds no data, which is why
    // the string x is expected with its quotes.
    struct Case {
        const char *json;
        qint64 err;
        bool failure;
        const char *data;
    };
    // A missing or null err reads as -1 and so counts as a failure. Text has a conversion of its
    // own: "0" is success and "2.7" is cut to 2, while "abc" and the bare number 1.5 both give 0.
    const std::vector<Case> cases = {
        {R"({})", -1, true, "none"},
        {R"({"err":null,"data":null})", -1, true, "none"},
        {R"({"err":"0","data":[]})", 0, false, "[]"},
        {R"({"err":1,"code":"KICK_OUT","data":"x"})", 1, true, "\"x\""},
        {R"({"err":"abc","data":0})", 0, false, "0"},
        {R"({"err":1.5})", 0, false, "none"},
        {R"({"err":"2.7"})", 2, true, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const NetResponse response = NetResponse::fromJson(Json::parse(c.json));
        EXPECT_EQ(response.err, c.err);
        EXPECT_EQ(response.failure(), c.failure);
        EXPECT_EQ(response.data ? response.data->dump() : "none", c.data);
    }
}

TEST(ServerTextRecord, UploadTicketKeepsItsFormFieldsInOrder)
{
    const OssBean ticket = OssBean::fromJson(Json::parse(
        R"({"bucket":"labels","endpoint":"https://store.example.com","key":"u/7/a.png",)"
        R"("presigned":{"policy":"p0","x-amz-signature":"s1","expires":60},"prefix":""})"));
    // Joined with bars, the four texts are checked at once, and the empty prefix shows as nothing
    // after the last bar.
    EXPECT_EQ(text(ticket.bucket + u'|' + ticket.endpoint + u'|' + ticket.key + u'|' + ticket.prefix),
              "labels|https://store.example.com|u/7/a.png|");
    // The form fields are a list of pairs, so the order received is part of the comparison; the
    // number 60 arrives as text.
    const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("policy"), QStringLiteral("p0")},
        {QStringLiteral("x-amz-signature"), QStringLiteral("s1")},
        {QStringLiteral("expires"), QStringLiteral("60")}};
    EXPECT_EQ(ticket.presigned, fields);
    // An array where an object is expected gives an empty list instead of an error.
    EXPECT_TRUE(OssBean::fromJson(Json::parse(R"({"presigned":[1]})")).presigned.isEmpty());
}
