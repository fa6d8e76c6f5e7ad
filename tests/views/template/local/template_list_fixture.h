// The main window's fakes and alerts, a local API server with a signed-in user, and helpers that put
// template documents with their rows into the local database and wait for the lists to load.
#pragma once

#include "views/main/main_fixture.h"

#include "views/template/local/template_local_page_util.h"

#include "api_server/api_server.h"
#include "app/bean/template_file.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/template_util.h"
#include "support/api_server_fixture.h"
#include "support/wait_until.h"

// Gives the list tests an empty local database, a signed-in user on a local API server and a
// record of the toasts shown. SetUp starts the server before it signs in and wipes the database
// last; TearDown lets pending events run while all of that still exists, then undoes it. Tests
// write rows through addTemplate, start a load and call waitLoaded before they read a list. The
// upload queue and the toast sink are static state, so they are reset on both sides of a test.
class TemplateListFixture : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        ASSERT_TRUE(server.serveApp());
        server.signInByToken(QStringLiteral("ann"));
        AppOverlay::setToastSink([this](const QString &text) { shownToasts << text; });
        TemplateUtil::templates.clear();
        wipe();
    }
    void TearDown() override
    {
        settle();
        TemplateUtil::templates.clear();
        // The sink captures this fixture and must be gone before the object is destroyed.
        AppOverlay::setToastSink({});
        server.releaseApp();
        MainFixture::TearDown();
    }

    static void wipe()
    {
        EXPECT_TRUE(LocalTemplates::removeAll().error.isEmpty());
        // Rows still found after removeAll are removed one by one, each together with its file
        // path.
        for (const TemplateBean &left : LocalTemplates::query(1, {}))
            EXPECT_TRUE(LocalTemplates::remove(left.db_id, left.db_filePath));
    }
    static QString tr(const char *key) { return LocaleTextUtil::text(QString::fromLatin1(key)); }

    // A template document in the application's folder and its row; later ones are newer.
    TemplateBean addTemplate(const QString &title, double width = 50, double height = 30, const QString &netId = {},
                             const QString &visibility = QStringLiteral("PRIVATE"), std::optional<qint64> customized = {},
                             std::optional<QByteArray> cover = {})
    {
        TemplateBean bean;
        bean.title = title;
        bean.editCoverData = cover;
        bean.width = width;
        bean.height = height;
        bean.id = netId;
        bean.visibility = visibility;
        // The title goes into the JSON text unescaped, so titles given here must not hold quotes
        // or backslashes.
        bean.editJsonString = QStringLiteral("{\"title\":\"%1\"}").arg(title).toUtf8();
        const QString path = LocalTemplates::filePath(title);
        EXPECT_TRUE(TemplateFile::write(path, bean).has_value()) << path.toStdString();
        TemplateInsert values;
        values.netId = netId;
        // A template with a cloud id gets state 2, and one without gets 0, the state of a purely
        // local template.
        values.saveNet = netId.isEmpty() ? 0 : 2;
        values.timestamp = ++stamp;
        values.customized = customized;
        const qint64 row = LocalTemplates::insert(path, title, width, height, values);
        EXPECT_GT(row, 0);
        bean.db_id = QString::number(row);
        bean.db_filePath = path;
        return bean;
    }
    void addTemplates(int count, const QString &prefix = QStringLiteral("label "))
    {
        for (int i = 0; i < count; ++i)
            addTemplate(prefix + QString::number(i + 1));
    }

    // Runs the event loop until no list given is loading.
    static void waitLoaded(std::initializer_list<const TemplateLocalPageUtil *> utils)
    {
        const auto loading = [&] {
            return std::any_of(utils.begin(), utils.end(), [](const TemplateLocalPageUtil *u) { return u && u->isLoading; });
        };
        // Events are run before the first look at isLoading, because a load that an event has yet
        // to start would not show in the flag and the wait would end too early.
        settle();
        EXPECT_TRUE(waitUntil([&] { return !loading(); })) << "a list is still loading";
        settle();
    }
    static QStringList titles(const TemplateLocalPageUtil &util)
    {
        QStringList list;
        for (const TemplateBean &bean : util.templates)
            list << bean.title;
        return list;
    }

    TestApiServer server;
    QStringList shownToasts;
    // A counter rather than the clock: rows added within the same millisecond still get different
    // times, so newest first is a fixed order.
    qint64 stamp = 1'700'000'000'000;
};
