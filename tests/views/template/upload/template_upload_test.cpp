// Publishing a label into the public gallery against the local API server: the recorded body (read back
// by Qt's own JSON reader), the update question, the checks, the background uploads, the choosers, and
// the gallery list that shows the template afterwards.
#include "views/main/main_fixture.h"

#include "api_server/api_server.h"
#include "app/utils/app_services.h"
#include "app/utils/catalogues.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "support/api_server_fixture.h"
#include "support/label_bean.h"
#include "support/screen_context.h"
#include "support/png_bytes.h"
#include "support/wait_until.h"
#include "views/scene/gallery/scene_page.h"
#include "views/scene/gallery/scene_page_util.h"
#include "views/template/upload/template_upload_logic.h"
#include "views/template/upload/template_upload_page.h"
#include "views/template/upload/template_upload_tags_widget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

// Each uploaded file first asks here, so the recorded requests tell which files were sent and in
// which order.
constexpr const char *kPresigned = "/api/v1/oss/presigned";

// The name is the id in capitals, so a body that sent names would hold "FOOD" where the tests
// expect "food".
ClassificationBean classification(const QString &id, const QString &parent = {},
                                  const QList<ClassificationBean> &children = {})
{
    ClassificationBean bean;
    bean.id = id;
    bean.name = id.toUpper();
    bean.parent = parent;
    bean.children = children;
    return bean;
}

QByteArray png(QSize size = {16, 12})
{
    return pngBytes(solidImage(size, Qt::darkCyan));
}

// A 40 x 30 mm label in "food" / "bakery", with a cover and a document.
TemplateBean shelfTag()
{
    // The last two numbers come back in the published metadata as a column count of 2 and a column
    // gap of 3.
    TemplateBean bean = labelBean(QStringLiteral("Shelf tag"), 40, 30, 2, 3);
    bean.editCoverData = png();
    bean.editJsonString = QByteArrayLiteral("{\"nodes\":[]}");
    bean.classifications = {classification(QStringLiteral("food")),
                            classification(QStringLiteral("bakery"), QStringLiteral("food"))};
    return bean;
}

// The keys of `object` in the order the raw text names them (Qt's reader sorts them).
QStringList keysInOrder(const QByteArray &raw, const QJsonObject &object)
{
    // Each key is paired with the place of its first `"key":` in the raw text, and the pairs are
    // sorted by that place. For {"b":1,"a":2} the places are 1 and 7, so the result is b, a. The
    // text must have no blank before the colon, and a nested key of the same name further up would
    // be found first.
    QList<QPair<qsizetype, QString>> found;
    for (const QString &key : object.keys())
        found << qMakePair(raw.indexOf("\"" + key.toUtf8() + "\":"), key);
    std::sort(found.begin(), found.end());
    QStringList keys;
    for (const auto &[at, key] : found)
        keys << key;
    return keys;
}

// A missing value reads as an empty list, so this alone can't tell an absent key from an empty
// array; the key order check does that.
QStringList texts(const QJsonValue &list)
{
    QStringList found;
    for (const QJsonValue &one : list.toArray())
        found << one.toString();
    return found;
}

} // namespace

class TemplatePublish : public MainFixture {
protected:
    // The base fixture comes first, then the server, the signed-in user with the right to publish,
    // and the catalogue. "food" has two children and "home" has none, which gives the tests a
    // first level with a second one and a first level without.
    void SetUp() override
    {
        MainFixture::SetUp();
        ASSERT_TRUE(server.serveApp([this](const QString &text) { toasts << text; }));
        server.signInByToken(QStringLiteral("ann"));
        server.addUser(QStringLiteral("ann"), {{"access", {{"backend", {{{"path", "/api/v1/template/publish"}}}}}}});
        Catalogues::instance().classification_structures.set({
            classification(QStringLiteral("food"), {},
                           {classification(QStringLiteral("bakery"), QStringLiteral("food")),
                            classification(QStringLiteral("drinks"), QStringLiteral("food"))}),
            classification(QStringLiteral("home"))});
        // The catalogue is filled by hand here, so it is also marked as loaded by hand. Both
        // outlive the test, as the instance is shared, and TearDown puts them back.
        Catalogues::instance().loaded.classifications = true;
        TemplateUploadPage::installPage(appContext());
    }
    // The dialog goes first and settles, while the server and the catalogue it uses are still
    // there. Deleting the scene does nothing in the tests that never made one.
    void TearDown() override
    {
        dismissTemplateUploadDialog();
        settle();
        delete scene.data();
        dialogPages().templateUpload = {};
        Catalogues::instance().classification_structures.set({});
        Catalogues::instance().loaded.classifications = false;
        server.releaseApp();
        MainFixture::TearDown();
    }

    // Returns the upload page on top, or null when none is, which is why callers assert on it
    // first. The first wait looks at all recorded requests, so a test that opens the dialog in a
    // loop has to clear them each time, or an earlier tag request would end the wait at once.
    TemplateUploadPage *open(const TemplateBean &bean)
    {
        showTemplateUploadDialog(bean);
        settle();
        // The tag list loads behind the loading overlay as the dialog opens.
        waitUntil([&] { return !server.requests(QString::fromLatin1(TemplateUploadLogic::tagListPath)).isEmpty(); });
        waitUntil([&] { return !overlays().isLoading(); });
        return top<TemplateUploadPage>();
    }
    // Hides the free function of the same name and settles afterwards, so what the condition set
    // off has also run. The outcome of the wait is dropped: a condition that never comes true
    // shows up only in the checks that follow.
    void waitUntil(const std::function<bool()> &done)
    {
        ::waitUntil(done);
        settle();
    }
    // Confirms and waits for the publication to end.
    bool confirm(TemplateUploadPage *page)
    {
        // Not usable where the update question is expected: the publication then waits for an
        // answer that nobody gives while this waits for the publication.
        QFuture<bool> published = page->logic().onUpload();
        waitFor(published);
        // isFinished() is asked first because result() on an unfinished future would block the
        // test.
        return published.isFinished() && published.result();
    }
    // Kept as raw bytes, since the order of the keys and the way numbers are written are lost once
    // the text is parsed.
    QList<QByteArray> publishBodies() const
    {
        QList<QByteArray> bodies;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(TemplateUploadLogic::publishPath)))
            bodies << request.body;
        return bodies;
    }
    // Names every file an upload was asked for, the refused ones included, as a request is
    // recorded whatever its answer.
    QStringList uploadedNames() const
    {
        QStringList names;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(kPresigned)))
            names << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("filename")).toString();
        return names;
    }
    static QString text(const char *key) { return LocaleTextUtil::text(QString::fromLatin1(key)); }

    TestApiServer server;
    // Set only by the gallery test. It becomes null by itself if the page is destroyed earlier, so
    // TearDown can't delete it twice.
    QPointer<ScenePage> scene;
};

TEST_F(TemplatePublish, TheRecordedBodyHoldsItsKeysInOrderWithTagListOnlyWhenNotEmpty)
{
    struct Case {
        const char *name;
        qint64 customized;
        QString labels;
        bool secondLevel;
        QStringList keys;
        QStringList classifications;
        QStringList tagList;
    };
    // "tags" and "tag_list" are separate keys: the first holds the template's own tags, such as
    // "shop", the second the feature tags from `labels`.
    const QStringList withTags = {"title", "edition", "tags", "classifications", "metadata", "visibility", "customized",
                                  "variables", "tag_list"};
    const QStringList plain = {"title", "edition", "classifications", "metadata", "visibility", "customized", "variables"};
    QStringList plainWithList = plain;
    plainWithList << QStringLiteral("tag_list");
    // The third row has no variables, so the dialog shows no tag chips, yet the label's earlier
    // "goods" still goes out as tag_list.
    const Case cases[] = {
        {"variables, tags and two levels", 1, QStringLiteral("goods,asset"), true, withTags, {"food", "bakery"}, {"goods", "asset"}},
        {"no variables, one level", 0, QString(), false, plain, {"home"}, {}},
        {"no variables but earlier feature tags", 0, QStringLiteral("goods"), false, plainWithList, {"home"}, {"goods"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its own requests; without this the second case would find two
        // publications.
        server.clearRequests();
        TemplateBean bean = shelfTag();
        bean.customized = c.customized;
        bean.variables = c.customized ? QStringLiteral("[{\"variable\":\"price\"}]") : QString();
        bean.labels = c.labels;
        // The second level and the specification id go together in these cases, so the row without
        // them also checks that the metadata has no such key. The type is varied alongside: 0 is
        // sent as RECTANGLE and 1 as CIRCLE.
        bean.specification_id = c.secondLevel ? QStringLiteral("spec-7") : QString();
        bean.type = c.secondLevel ? 0 : 1;
        if (c.customized) {
            TemplateTagBean shop;
            shop.name = QStringLiteral("shop");
            bean.tags = {shop};
        }
        if (!c.secondLevel)
            bean.classifications = {classification(QStringLiteral("home"))};
        TemplateUploadPage *page = open(bean);
        ASSERT_NE(page, nullptr);
        // Both parts exist only when they have something to offer: the chips for a label with
        // variables, the second option for a first level with children.
        EXPECT_EQ(page->tagsWidget() != nullptr, c.customized == 1);
        EXPECT_EQ(page->category2Option() != nullptr, c.secondLevel);
        ASSERT_TRUE(confirm(page));

        ASSERT_EQ(publishBodies().size(), 1);
        const QByteArray raw = publishBodies().constFirst();
        const QJsonObject body = QJsonDocument::fromJson(raw).object();
        EXPECT_EQ(keysInOrder(raw, body), c.keys);
        EXPECT_EQ(body.value("title").toString(), QStringLiteral("Shelf tag"));
        EXPECT_EQ(texts(body.value("classifications")), c.classifications);
        EXPECT_EQ(texts(body.value("tag_list")), c.tagList);
        EXPECT_EQ(body.value("visibility").toString(), QStringLiteral("PUBLIC"));
        EXPECT_EQ(body.value("customized").toInteger(), c.customized);
        // The variables travel as one string holding JSON, not as a nested array, and as an empty
        // string when there are none.
        EXPECT_EQ(body.value("variables").toString(), bean.variables);
        if (c.customized) {
            EXPECT_EQ(texts(body.value("tags")), QStringList{"shop"});
        }
        const QJsonObject edition = body.value("edition").toObject();
        EXPECT_FALSE(edition.value("cover").toString().isEmpty());
        EXPECT_FALSE(edition.value("link").toString().isEmpty());
        // Exactly two uploads in this order: the cover, then the document.
        EXPECT_EQ(uploadedNames(), (QStringList{"cover.png", "link.json"}));

        const QJsonObject metadata = body.value("metadata").toObject();
        // The search starts at the metadata object, so a key of the same name earlier in the body
        // can't be taken for one of its own.
        const qsizetype from = raw.indexOf("\"metadata\":");
        QStringList metadataKeys = {"shape", "width", "height", "background", "column_count", "column_gap"};
        if (c.secondLevel)
            metadataKeys.prepend(QStringLiteral("specification_id"));
        EXPECT_EQ(keysInOrder(raw.mid(from), metadata), metadataKeys);
        EXPECT_EQ(metadata.value("shape").toString(), c.secondLevel ? QStringLiteral("RECTANGLE") : QStringLiteral("CIRCLE"));
        // Sizes and the gap are written as reals, the column count as an integer.
        EXPECT_TRUE(raw.contains("\"width\":40.0"));
        EXPECT_TRUE(raw.contains("\"column_gap\":3.0"));
        // The comma ends the number, so neither 2.0 nor 20 would pass.
        EXPECT_TRUE(raw.contains("\"column_count\":2,"));
        EXPECT_EQ(metadata.value("background").toString(), QString());
        // A publication that succeeds closes the dialog, which also leaves a clear start for the
        // next case.
        EXPECT_EQ(top<TemplateUploadPage>(), nullptr);
    }
}

TEST_F(TemplatePublish, APublishedCloudTemplateAsksAndOnlyModifySendsItsId)
{
    struct Case {
        const char *name;
        qint64 dbLocal;
        const char *visibility;
        std::optional<BNDialogButtonType> answer; // none: no question expected
        // Wins over `answer`: in the "alert closed" row the button only says that a question is
        // expected, and it is never pressed.
        bool closeAlert;
        bool sendsId;
    };
    // The question comes only for a template that is both public and not a local file, so the last
    // two rows each change one of these. The negative button means modify and the positive one
    // save another.
    const Case cases[] = {
        {"modify", 0, "PUBLIC", BNDialogButtonType::negative, false, true},
        {"save another", 0, "PUBLIC", BNDialogButtonType::positive, false, false},
        {"alert closed", 0, "PUBLIC", BNDialogButtonType::positive, true, false},
        {"local file", 1, "PUBLIC", std::nullopt, false, false},
        {"private", 0, "PRIVATE", std::nullopt, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        TemplateBean bean = shelfTag();
        bean.id = QStringLiteral("pub-1");
        bean.db_local = c.dbLocal;
        bean.visibility = QString::fromLatin1(c.visibility);
        TemplateUploadPage *page = open(bean);
        ASSERT_NE(page, nullptr);
        // Started directly and not through confirm(), because the future stays open until the
        // question is answered below.
        QFuture<bool> published = page->logic().onUpload();
        settle();
        EXPECT_EQ(alert() != nullptr, c.answer.has_value());
        if (c.answer) {
            // Asserted again although checked above, as the lines below would otherwise go through
            // a null alert.
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->actionBar()->negativeButton()->options().text, text("generic_modify"));
            EXPECT_EQ(alert()->actionBar()->positiveButton()->options().text, text("dialog_save_another"));
            if (c.closeAlert)
                BNDialogHelper::dismiss();
            else
                press(*c.answer);
        }
        waitFor(published);
        if (c.closeAlert) {
            // Closing the question is neither answer: nothing is published and the dialog stays
            // open, so the case closes it itself before the next one opens its own.
            EXPECT_FALSE(published.result());
            EXPECT_TRUE(publishBodies().isEmpty());
            EXPECT_EQ(top<TemplateUploadPage>(), page);
            dismissTemplateUploadDialog();
            settle();
            continue;
        }
        ASSERT_TRUE(published.result());
        ASSERT_EQ(publishBodies().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(publishBodies().constFirst()).object();
        // Without "modify" the key is absent altogether, not sent empty.
        EXPECT_EQ(body.contains("id"), c.sendsId);
        if (c.sendsId) {
            EXPECT_EQ(body.value("id").toString(), QStringLiteral("pub-1"));
        }
    }
}

TEST_F(TemplatePublish, MissingClassificationOrBlankNameIsRefusedAndOuterBlanksAreTrimmed)
{
    TemplateBean bean = shelfTag();
    // The title is still valid here, so the missing classification alone is the reason for the
    // refusal.
    bean.classifications.clear();
    TemplateUploadPage *page = open(bean);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(confirm(page));
    EXPECT_EQ(toasts.constLast(), text("hint_classification"));

    // Now the classification is there and the name is three blanks, so the refusal moves on to the
    // name.
    page->logic().state.category1 = classification(QStringLiteral("home"));
    page->logic().state.titleController->setText(QStringLiteral("   "));
    EXPECT_FALSE(confirm(page));
    EXPECT_EQ(toasts.constLast(), text("hint_template_name"));
    // Both checks come before the first upload, so a refused publication leaves no file on the
    // server.
    EXPECT_TRUE(server.requests(QString::fromLatin1(kPresigned)).isEmpty());
    EXPECT_EQ(top<TemplateUploadPage>(), page);

    // Set through the field's line edit and not the controller, which covers the way from the
    // field to the logic as well.
    page->titleField()->lineEdit()->setText(QStringLiteral("  Jam jar  "));
    ASSERT_TRUE(confirm(page));
    const QJsonObject body = QJsonDocument::fromJson(publishBodies().constFirst()).object();
    EXPECT_EQ(body.value("title").toString(), QStringLiteral("Jam jar"));
    EXPECT_EQ(texts(body.value("classifications")), QStringList{"home"});
    // Looked up anywhere in the list, as this message need not be the last one.
    EXPECT_TRUE(toasts.contains(text("success_upload")));
}

TEST_F(TemplatePublish, AFailedBackgroundUploadEndsThePublicationAndLeavesTheDialogOpen)
{
    TemplateBean bean = shelfTag();
    // Picture data in the label itself adds a third upload, which comes before the cover and the
    // document.
    bean.backgroundData = png({32, 24});
    TemplateUploadPage *page = open(bean);
    ASSERT_NE(page, nullptr);
    ApiScript refused;
    refused.err = 1;
    refused.code = QStringLiteral("OSS_ERROR");
    refused.msg = QStringLiteral("storage unavailable");
    // The script stays in force for this path until it is cleared, so every upload asked for
    // meanwhile is refused.
    server.script(QString::fromLatin1(kPresigned), refused);
    EXPECT_FALSE(confirm(page));
    // Nothing after the background was tried: no cover, no document, no registration.
    EXPECT_EQ(uploadedNames(), QStringList{"background.png"});
    EXPECT_TRUE(publishBodies().isEmpty());
    EXPECT_EQ(top<TemplateUploadPage>(), page);
    // What the user typed is kept, so the same dialog can simply be confirmed again.
    EXPECT_EQ(page->logic().state.titleController->text(), QStringLiteral("Shelf tag"));

    server.clearScript(QString::fromLatin1(kPresigned));
    // Drops the refused attempt from the record, so that the list below holds the second attempt
    // alone.
    server.clearRequests();
    ASSERT_TRUE(confirm(page));
    // The second attempt starts from the beginning and sends the background again.
    EXPECT_EQ(uploadedNames(), (QStringList{"background.png", "cover.png", "link.json"}));
}

TEST_F(TemplatePublish, ALocalBackgroundIsUploadedOnlyWhenItIsAPicture)
{
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("paper.png"));
    // The name ends in .png but the content is text, so a check by file name alone would let it
    // through.
    const QString notPicture = files.filePath(QStringLiteral("notes.png"));
    {
        // The inner block closes both files at its end, which writes their bytes out before the
        // upload reads them.
        QFile out(picture);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(png({20, 20}));
        QFile text(notPicture);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("private notes, not a picture");
    }
    struct Case {
        QString background;
        QStringList uploaded;
        bool addressSent;
    };
    // A picture on disk is uploaded under its own name. A file that is no picture is left out and
    // the background is sent empty, but the publication still succeeds. A web address is passed on
    // as it is, without an upload.
    const Case cases[] = {
        {picture, {"paper.png", "cover.png", "link.json"}, true},
        {notPicture, {"cover.png", "link.json"}, false},
        {QStringLiteral("https://cdn.example.com/paper.png"), {"cover.png", "link.json"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.background.toStdString());
        server.clearRequests();
        TemplateBean bean = shelfTag();
        bean.background = c.background;
        TemplateUploadPage *page = open(bean);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(confirm(page));
        EXPECT_EQ(uploadedNames(), c.uploaded);
        const QString sent =
            QJsonDocument::fromJson(publishBodies().constFirst()).object().value("metadata").toObject().value("background").toString();
        EXPECT_EQ(!sent.isEmpty(), c.addressSent);
        // Only the web address is known beforehand; for the uploaded picture it is enough that
        // some address is sent.
        if (c.background.startsWith(QLatin1String("https:"))) {
            EXPECT_EQ(sent, c.background);
        }
    }
}

TEST_F(TemplatePublish, ChoosersOfferTheCatalogueChildrenAndChipsFollowTheTapOrder)
{
    TemplateBean bean = shelfTag();
    // The chips are shown only for a label with variables, so this is needed for the last part of
    // the test.
    bean.customized = 1;
    bean.labels = QStringLiteral("asset");
    TemplateUploadPage *page = open(bean);
    ASSERT_NE(page, nullptr);
    TemplateUploadLogic &logic = page->logic();
    EXPECT_EQ(logic.state.category1.id, QStringLiteral("food"));
    EXPECT_EQ(logic.state.category2.id, QStringLiteral("bakery"));
    // The second level offers the catalogue's children of the first from the start.
    QFuture<void> second = logic.onCategory2(page->category2Option());
    // Lets the chooser open. The future ends only after the chooser was dismissed, so waiting for
    // it here would not return.
    settle();
    ASSERT_TRUE(checkClassificationChoiceDialog());
    // The value handed to the dismissal counts as the choice made.
    dismissClassificationChoiceDialog(classification(QStringLiteral("drinks"), QStringLiteral("food")));
    waitFor(second);
    EXPECT_EQ(logic.state.category2.id, QStringLiteral("drinks"));
    EXPECT_FALSE(toasts.contains(text("empty_classification")));

    // A first level without children hides the second.
    QFuture<void> first = logic.onCategory1(page->category1Option());
    settle();
    ASSERT_TRUE(checkClassificationChoiceDialog());
    // Entry 1 is "home", by the order set up in the fixture.
    dismissClassificationChoiceDialog(Catalogues::instance().classification_structures.get().at(1));
    waitFor(first);
    EXPECT_EQ(logic.state.category1.id, QStringLiteral("home"));
    // "drinks" belongs under "food", so it can't stay chosen once the first level is "home".
    EXPECT_TRUE(logic.state.category2.id.isEmpty());
    EXPECT_EQ(page->category2Option(), nullptr);
    // The second option is gone by now, so the first one is passed in its place. No chooser opens:
    // the future ends by itself and the message is shown.
    waitFor(logic.onCategory2(page->category1Option()));
    EXPECT_EQ(toasts.constLast(), text("empty_classification"));

    // The server's tags "goods" and "asset"; "asset" was chosen at the last publication.
    ASSERT_NE(page->tagsWidget(), nullptr);
    ASSERT_EQ(page->tagsWidget()->chips().size(), 2);
    EXPECT_EQ(logic.state.featureController->text(), QStringLiteral("asset"));
    // Chip 0 is "goods". It goes to the end of the text, behind "asset", and not to the place it
    // has in the server's list.
    click(page->tagsWidget()->chips().at(0));
    EXPECT_EQ(logic.state.featureController->text(), QStringLiteral("asset,goods"));
    // Chip 1 is "asset", which is already chosen, so this tap takes it out and "goods" is left.
    click(page->tagsWidget()->chips().at(1));
    EXPECT_EQ(logic.state.featureController->text(), QStringLiteral("goods"));
    // The list and the comma-separated text have to change together.
    EXPECT_EQ(logic.state.tagList, QStringList{"goods"});
}

TEST_F(TemplatePublish, AfterSuccessTheGalleryReloadsThatClassificationAndShowsTheTemplate)
{
    openWindow();
    // The gallery starts with no templates, so the one found at the end can only be the one
    // published here.
    server.setDocument(QStringLiteral("gallery_templates"), nlohmann::ordered_json::array());
    // The remembered first scene and its templates are emptied too, so nothing from an earlier run
    // shows before the server has answered.
    EXPECT_TRUE(AppSettings::sceneFirst.set(QString()));
    EXPECT_TRUE(CacheUtil::setSceneFirstTemplates({}));
    scene = new ScenePage(Catalogues::instance(), eventBus(), ScreenSettings::application());
    scene->resize(900, 600);
    scene->show();
    const QString queryPath = QString::fromLatin1(ScenePageUtil::path);
    // The first tab, "food", lists its first chip, "bakery".
    const auto bakery = [&] { return scene->scenes().at(0)->children.at(0)->pageUtil.get(); };
    // The request is awaited first because isLoading is also false before a load has begun, and
    // the second wait alone could end too early.
    waitUntil([&] { return !server.requests(queryPath).isEmpty(); });
    waitUntil([&] { return !bakery()->isLoading; });
    EXPECT_TRUE(bakery()->templates.isEmpty());

    TemplateUploadPage *page = open(shelfTag());
    ASSERT_NE(page, nullptr);
    // Cleared after the dialog is open and before confirming, so the queries counted below are
    // those the publication caused.
    server.clearRequests();
    ASSERT_TRUE(confirm(page));
    waitUntil([&] { return !server.requests(queryPath).isEmpty(); });
    waitUntil([&] { return !bakery()->isLoading; });
    const QList<RecordedRequest> reloads = server.requests(queryPath);
    // One query and no more: the other chips and tabs are not loaded again.
    ASSERT_EQ(reloads.size(), 1);
    // The template is in "food" and "bakery", and the reload asks for the second level, the one
    // whose list is on show.
    EXPECT_TRUE(reloads.constFirst().query.contains(QStringLiteral("classifications=bakery")));
    ASSERT_EQ(bakery()->templates.size(), 1);
    EXPECT_EQ(bakery()->templates.constFirst().title, QStringLiteral("Shelf tag"));
}
