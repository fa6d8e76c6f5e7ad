// The add-data-source dialog opened through the dialog registry on a shown host, with a signed-in user on
// the local API server, the in-memory credential store, English texts and every toast caught.
#pragma once

#include "views/dialog/dialog_fixture.h"

#include "api_server/api_server.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/app_test_env.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "kesql/fkesqlt_manager.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/data_source/add/add_data_file/add_data_file_dialog.h"
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"

#include <nlohmann/json.hpp>

class AddDataSourceFixture : public DialogFixture {
protected:
    using Json = nlohmann::ordered_json;
    static constexpr int kWaitMs = 60000;

    void SetUp() override
    {
        app_test::openStores<AddDataSourceFixture>();
        DialogFixture::SetUp();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        ASSERT_TRUE(server.serveApp([this](const QString &text) { toasts << text; }));
        server.signInByToken(QStringLiteral("ann"));
        SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("ann"); });
        AddDataFileDialog::installPage(appContext());
        FkesqltManager::instance().setNotifier(
            {[this](const QString &shown) { toasts << shown; }, [](const QString &key) { return LocaleTextUtil::text(key); }});
        refreshed = eventBus().on<CloudDocRefreshEvent>([this](const CloudDocRefreshEvent &e) { refreshes << e.data; });
    }
    void TearDown() override
    {
        dialogPages() = {};
        server.releaseApp();
        SignedInUser::instance().change([](UserBean &user) { user.id.clear(); });
        AppOverlay::setToastSink({});
        FkesqltManager::instance().setNotifier({});
        DialogFixture::TearDown();
    }

    static QString text(const QString &key) { return LocaleTextUtil::text(key); }
    static QString text(const char *key) { return LocaleTextUtil::text(QString::fromLatin1(key)); }

    // Opens the dialog as its openers do and gives its view.
    AddDataFileDialog *open(const std::optional<DocBean> &doc = {}, std::optional<FileDocType> single = {})
    {
        answer = showAddDataSourceFileDialog(doc, single);
        settle();
        return top<AddDataFileDialog>();
    }

    template <class T>
    T awaited(const QFuture<T> &future)
    {
        waitFor(future, kWaitMs);
        if constexpr (!std::is_void_v<T>)
            return future.result();
    }

    TestApiServer server;
    QFuture<std::optional<DocBean>> answer;
    QList<FileDocType> refreshes;
    EventSubscription refreshed;
};
