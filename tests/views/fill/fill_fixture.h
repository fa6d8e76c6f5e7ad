// A fill pane controller on a small label (two text variables, a serial number and a date with a broken
// pattern) with a signed-in user on the local API server, a printer whose state the test sets, the print
// entry points recorded and the dialogs the pane opens scripted.
#pragma once

#include "../preview/preview_test_support.h"

#include "api_server/api_server.h"
#include "app/utils/cache/cache_util.h"
#include "app/app_test_env.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/fill/fill_logic.h"
#include "views/template/scene/setting/scan_setting_util.h"

#include <nlohmann/json.hpp>

namespace fill_test {

using Json = nlohmann::ordered_json;

// Stands in for a dialog page so the registry opens something the test closes itself.
inline QWidget *blankPage()
{
    auto *page = new QWidget;
    page->setFixedSize(200, 100);
    return page;
}

inline ApiScript serverError()
{
    ApiScript script;
    script.status = 500;
    return script;
}

class FillFixture : public preview_test::PreviewFixture {
protected:
    void SetUp() override
    {
        app_test::openStores<FillFixture>();
        PreviewFixture::SetUp();
        // Every toast of the model code, the network's messages among them, arrives here.
        ASSERT_TRUE(server.serveApp([this](const QString &text) {
            netMessages << text;
            toasts << text;
        }));
        dialogPages().templateScene = [](bool, bool, const QString &, AppFun) { return blankPage(); };
        dialogPages().scanSetting = [](const QVariant &) { return blankPage(); };
        for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun}) {
            EXPECT_TRUE(CacheUtil::removeTemplateFill(fun));
            EXPECT_TRUE(CacheUtil::removeVariableTemplate(fun));
            EXPECT_TRUE(CacheUtil::removeFirstUsed(fun));
        }
        signIn();
    }
    void TearDown() override
    {
        while (BNDialogHelper::dismiss())
            settle();
        for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun})
            ServiceLocator::instance().remove<FillLogic>(appFunName(fun));
        dialogPages().templateScene = {};
        dialogPages().scanSetting = {};
        UserUtil::signOut();
        server.releaseApp();
        PreviewFixture::TearDown();
    }

    void signIn() { waitFor(server.signIn(QStringLiteral("u1"))); }

    static TemplateBean fillLabel(const QString &id = QStringLiteral("t1"))
    {
        TemplateBean bean;
        bean.id = id;
        bean.title = QStringLiteral("Fill label");
        bean.width = 40;
        bean.height = 30;
        bean.customized = 1;
        bean.editJsonString = preview_test::fixture(QStringLiteral("fill/fill_label.json"));
        return bean;
    }

    // The mode's controller with the label loaded.
    FillLogic &loaded(AppFun fun = AppFun::fill, const TemplateBean &bean = fillLabel())
    {
        FillLogic &logic = *FillLogic::of(appContext().services, fun);
        waitFor(logic.setNewFun(fun, bean));
        return logic;
    }

    // A text as the application shows it in its current language.
    static QString said(const char *key) { return LocaleTextUtil::text(QString::fromLatin1(key)); }

    static QStringList rowTexts(const FillLogic &logic)
    {
        QStringList texts;
        for (const WrapperVariableBean &row : logic.state().variableRows)
            texts << row.text.value_or(QStringLiteral("<none>"));
        return texts;
    }

    // The value a node of the printed document carries.
    static QString printedValue(const QString &documentJson, const char *nodeId, const char *key = "var_value")
    {
        const Json document = Json::parse(documentJson.toStdString());
        for (const Json &node : document["templates"])
            if (node["id"] == nodeId)
                return node[key].is_string() ? QString::fromStdString(node[key].get<std::string>()) : QString();
        return QStringLiteral("<missing>");
    }

    // Presses Print and waits until the print reached the road (or ended without one).
    static void print(FillLogic &logic) { waitFor(logic.onSend()); }

    TestApiServer server;
    QStringList netMessages;
};

} // namespace fill_test
