// Every reader of outside JSON fed a value of the wrong type in every place of a fair sample: it reads the
// value tolerantly or refuses it with a message, and never lets the JSON library's type error out (which
// ends the application, or answers 500 from the local server).
#include "api_server/api_server.h"
#include "app/bean/access_bean.h"
#include "app/bean/area_bean.h"
#include "app/bean/banner_bean.h"
#include "app/bean/chat_bean.h"
#include "app/bean/classification_bean.h"
#include "app/bean/commodity_bean.h"
#include "app/bean/consumable_bean.h"
#include "app/bean/course_bean.h"
#include "app/bean/device_bean.h"
#include "app/bean/device_config_bean.h"
#include "app/bean/dict_bean.h"
#include "app/bean/doc_bean.h"
#include "app/bean/doc_count_bean.h"
#include "app/bean/err_locale_bean.h"
#include "app/bean/error_log_bean.h"
#include "app/bean/feature_bean.h"
#include "app/bean/font_bean.h"
#include "app/bean/font_group_bean.h"
#include "app/bean/help_bean.h"
#include "app/bean/home_pdf_setting_bean.h"
#include "app/bean/icon_bean.h"
#include "app/bean/login_bean.h"
#include "app/bean/phone_country_bean.h"
#include "app/bean/properties_bean.h"
#include "app/bean/shape_bean.h"
#include "app/bean/template_bean.h"
#include "app/bean/template_edition_bean.h"
#include "app/bean/template_file.h"
#include "app/bean/template_metadata_bean.h"
#include "app/bean/template_tag_bean.h"
#include "app/bean/user_bean.h"
#include "app/bean/user_profile_bean.h"
#include "app/bean/user_set_third_bean.h"
#include "app/bean/version_bean.h"
#include "json_input/json_input.h"
#include "support/wait_until.h"
#include "label_document/entity/label_template_storage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

Json fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QLatin1Char('/') + name);
    // The failure is recorded without stopping, because a gtest ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return JsonInput::parse(file.readAll());
}

// Values of each JSON type; each place of a sample gets every one of another type than its own.
const std::vector<Json> &wrongValues()
{
    // The string "150" and the number 150 tempt a reader to convert one into the other. The empty
    // object and the one-element array test readers that look up members or walk elements.
    static const std::vector<Json> values = {"150", 150, 1.5, true, nullptr, Json::object(), Json::array({1})};
    return values;
}

// Every value of `json` (itself, members and elements, at any depth) as a JSON pointer.
void places(const Json &json, const Json::json_pointer &at, std::vector<Json::json_pointer> &found)
{
    // A place is recorded before its children, and the first one is the root, so the whole
    // document gets replaced as well. For {"a": [1]} the result is "", "/a" and "/a/0".
    found.push_back(at);
    if (json.is_object()) {
        for (const auto &[key, value] : json.items())
            places(value, at / key, found);
    } else if (json.is_array()) {
        for (std::size_t index = 0; index < json.size(); ++index)
            places(json[index], at / index, found);
    }
}

struct Reader {
    const char *name;
    // Has to be an object or array that the reader accepts, since every test document is this
    // sample with one place changed.
    Json sample;
    // Reads a document as the application does; a message when it refused it, else empty. Throws what the
    // reader lets out.
    std::function<QString(const Json &)> read;
};

template <class Bean>
Reader bean(const char *name, Json sample = {})
{
    // A bean without a default constructor cannot supply its own sample. If none is passed for it,
    // the sample stays null and the structure check in the test reports the reader by name.
    if constexpr (std::is_default_constructible_v<Bean>) {
        if (sample.is_null())
            sample = Bean().toJson();
    }
    // A bean reader has no refusal message to pass on, so it returns an empty text whenever
    // fromJson comes back without throwing.
    return {name, sample, [](const Json &json) {
                (void)Bean::fromJson(json);
                return QString();
            }};
}

std::vector<Reader> readers()
{
    // One filled backend entry gives the walk an object inside a list to go into.
    const Json access = {{"backend", {{{"path", "/api/v1/template/publish"}, {"name", "publish"}, {"id", "1"}}}},
                         {"frontend", Json::array()}};
    Json user = UserBean().toJson();
    // Filled in here because this user is also nested in the login samples, where the same access
    // members are then reached at greater depth.
    user["access"] = access;
    // The same fixture serves two readers: TemplateFile::decode, which starts from bytes, and
    // TemplateBean, which starts from parsed JSON.
    const Json tqz = fixture(QStringLiteral("app/label.tqz"));
    return {
        {"label document", fixture(QStringLiteral("vevuzevido/two_colour_label.json")),
         [](const Json &json) {
             // An empty result means the document was accepted, so a refusal that carries no text
             // is given one here. Without it, a refused sample would look like an accepted one.
             const LabelDocumentRead read = LabelTemplateStorage::read(json);
             return read ? QString() : read.error.isEmpty() ? QStringLiteral("refused without a message") : read.error;
         }},
        {"template file", tqz,
         [](const Json &json) {
             // decode takes the content of a file, so the changed document is written out as text
             // first and its parsing is covered too.
             const TemplateFile::ReadResult read = TemplateFile::decode(QByteArray::fromStdString(json.dump()));
             return read.bean ? QString() : read.error.isEmpty() ? QStringLiteral("refused without a message") : read.error;
         }},
        bean<TemplateBean>("TemplateBean", tqz),
        bean<LoginBean>("LoginBean", {{"token", "t"}, {"user", user}, {"access", access}}),
        bean<LoginCodeBean>("LoginCodeBean", {{"qrcode", "q"}, {"state", "CONFIRMED"}, {"login_info", {{"token", "t"}, {"user", user}}}}),
        bean<UserBean>("UserBean", user),
        bean<AccessBean>("AccessBean", access),
        bean<AreaBean>("AreaBean"),
        bean<BannerBean>("BannerBean"),
        bean<ChatBean>("ChatBean"),
        bean<ClassificationBean>("ClassificationBean"),
        bean<CommodityBean>("CommodityBean"),
        bean<ConsumableBean>("ConsumableBean"),
        bean<CourseBean>("CourseBean"),
        bean<DeviceBean>("DeviceBean"),
        bean<DeviceConfigBean>("DeviceConfigBean"),
        bean<DictBean>("DictBean"),
        bean<DocBean>("DocBean"),
        bean<DocCountBean>("DocCountBean"),
        bean<ErrLocaleBean>("ErrLocaleBean"),
        bean<ErrorLogBean>("ErrorLogBean"),
        bean<FeatureBean>("FeatureBean"),
        bean<FontBean>("FontBean", FontBean("c", "d", "n", "Noto", false, "http://x/noto.ttf", "Noto", "en").toJson()),
        bean<FontGroupBean>("FontGroupBean"),
        bean<HelpBean>("HelpBean"),
        bean<HomePdfSettingBean>("HomePdfSettingBean"),
        bean<IconBean>("IconBean"),
        bean<PhoneCountryBean>("PhoneCountryBean"),
        bean<PropertiesBean>("PropertiesBean"),
        bean<ShapeBean>("ShapeBean"),
        bean<TemplateEditionBean>("TemplateEditionBean"),
        bean<TemplateMetadataBean>("TemplateMetadataBean"),
        bean<TemplateTagBean>("TemplateTagBean"),
        bean<UserProfileBean>("UserProfileBean"),
        bean<UserSetThirdBean>("UserSetThirdBean"),
        bean<VersionBean>("VersionBean"),
    };
}

TEST(WrongTypeReaders, EveryReaderTakesAValueOfTheWrongTypeInEveryPlaceWithoutATypeError)
{
    for (const Reader &reader : readers()) {
        // A null or plain sample would have a single place and the reader would pass almost
        // untested.
        ASSERT_TRUE(reader.sample.is_structured()) << reader.name;
        // Once the untouched sample is known to be read, a type error further down can be put down
        // to the one value that was changed.
        ASSERT_EQ(reader.read(reader.sample), QString()) << reader.name << " refuses its own sample";
        std::vector<Json::json_pointer> found;
        places(reader.sample, Json::json_pointer(), found);
        for (const Json::json_pointer &at : found) {
            for (const Json &wrong : wrongValues()) {
                // The library tells signed, unsigned and floating numbers apart. An unsigned
                // number in a sample therefore still receives the signed 150, and any whole number
                // receives 1.5.
                if (wrong.type() == reader.sample.at(at).type())
                    continue;
                // Each try works on a fresh copy, so exactly one place is wrong at a time and the
                // message can name it.
                Json document = reader.sample;
                document.at(at) = wrong;
                try {
                    (void)reader.read(document);
                } catch (const nlohmann::json::exception &error) {
                    // The library's exceptions derive from std::exception, so this handler has to
                    // come before the general one, which would swallow them. The failure does not
                    // stop the loop, so one run lists all the places that let a type error out.
                    ADD_FAILURE() << reader.name << ' ' << at.to_string() << " = " << wrong.dump() << ": " << error.what();
                } catch (const std::exception &) {
                    // Our own refusals (a record that is no map) reach the caller, who turns them into a message.
                }
            }
        }
    }
}

// The local server's endpoints read their bodies with the same care: a body whose every member has another
// type than the endpoint expects is answered, never with 500 (a handler that threw).
TEST(WrongTypeReaders, TheLocalServerAnswersBodiesOfTheWrongTypeWithout500)
{
    // Declared before the server, so the directory is removed only after the server using it is
    // gone.
    QTemporaryDir dir;
    ApiServer server(dir.path());
    ASSERT_TRUE(server.start());
    // The account may publish, so a publish request is not turned away for lack of access before
    // its body matters.
    server.addUser(QStringLiteral("u1"), {{"access", {{"backend", {{{"path", "/api/v1/template/publish"}}}}}}});
    const QByteArray token = server.issueToken(QStringLiteral("u1")).toUtf8();
    // Every member any endpoint reads.
    const char *keys[] = {"access", "areas", "artifacts", "belong", "category", "classifications", "code", "contact",
                          "content", "course", "document", "edition", "editions", "email", "encoding", "extension",
                          "feature", "features", "fields", "filename", "id", "ids", "kw", "link", "mode", "name",
                          "password", "path", "pnumber", "profile", "qrcode", "replica", "sheet", "specification_id",
                          "state", "sz", "tag_list", "target", "template", "threshold_type", "title", "type", "url",
                          "username", "variables", "visibility", "data", "list", "nickname", "account", "purpose"};
    QNetworkAccessManager manager;
    // The list comes from the running server, so a new POST endpoint is covered without a change
    // here. Its body members, however, have to be added to the keys above. Paths ending in a
    // wildcard are skipped because they name no single address to post to.
    for (const auto &[method, path] : server.routes()) {
        if (method != QLatin1String("POST") || path.endsWith(QLatin1String("/*")))
            continue;
        for (const Json &wrong : wrongValues()) {
            Json body = Json::object();
            // All members get the same value in one body, so a single request reaches an endpoint
            // whichever of them it reads.
            for (const char *key : keys)
                body[key] = wrong;
            // The value is also sent bare. Most of these bodies are then no object at all, and the
            // empty object stands for a body with every member missing. With seven values this
            // makes fourteen requests for each path.
            for (const Json &sent : {body, wrong}) {
                QNetworkRequest request(QUrl(server.origin() + path));
                request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
                request.setRawHeader("Authorization", token);
                // The reply is owned here and destroyed at the end of each round, before the
                // manager that created it.
                std::unique_ptr<QNetworkReply> reply(manager.post(request, QByteArray::fromStdString(sent.dump())));
                ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); })) << path.toStdString();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // The body repeats the value for every key, so only its first 80 characters and
                // the first 300 bytes of the answer go into the message.
                EXPECT_NE(status, 500) << path.toStdString() << ' ' << sent.dump().substr(0, 80) << ": "
                                       << reply->readAll().left(300).constData();
            }
        }
    }
}

} // namespace
