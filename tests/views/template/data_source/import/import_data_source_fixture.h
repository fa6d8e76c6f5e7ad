// An import dialog over a label the test builds, reading its sheets from the local API server: the sheets
// are real files uploaded to the server's storage, read back by its own reader.
#pragma once

#include "views/template/new_template/new_template_fixture.h"

#include "api_server/api_server.h"
#include "api_server/api_test_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/user_util.h"
#include "support/api_server_fixture.h"
#include "support/screen_context.h"
#include "support/wait_until.h"
#include "label_document/entity/lv_excel_entity.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/data_source/import/import_data_source_dialog.h"

#include <QFile>

class ImportDataSourceFixture : public NewTemplateFixture {
protected:
    using Json = nlohmann::ordered_json;
    static constexpr const char *readExcel = "/api/v1/goods/read-excel";

    void SetUp() override
    {
        NewTemplateFixture::SetUp();
        ASSERT_TRUE(server.serveApp([this](const QString &text) { toasts << text; }));
        server.signInByToken(QStringLiteral("ann"));
        ImportDataSourceDialog::installPage(appContext());
    }
    void TearDown() override
    {
        close();
        server.releaseApp();
        UserUtil::resetUser();
        NewTemplateFixture::TearDown();
    }

    // A CSV document stored on the server.
    DocBean csv(const QByteArray &content, const QString &name = QStringLiteral("goods.csv"))
    {
        return DocBean({.id = name, .name = name, .link = api_test::upload(server, name.toUtf8(), content),
                        .extension = QStringLiteral("csv"), .encoding = QStringLiteral("utf-8"),
                        .type = QStringLiteral("CSV"), .docType = FileDocType::csv});
    }

    static QByteArray fixtureBytes(const char *name)
    {
        QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/data_source/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A label `widthMm` wide whose text nodes ("n0", "n1", ...) are bound one each to the variables and show
    // "was <variable>"; `excel` is the binding an earlier import stored.
    static TemplateBean label(double widthMm, const QStringList &variables = {}, LvExcelEntityPtr excel = nullptr)
    {
        MivoraControllerArgs args;
        args.size = QSizeF(widthMm, 40);
        MivoraController controller(args);
        constexpr double kRowPitch = 20;
        for (int i = 0; i < variables.size(); ++i) {
            const QString key = QStringLiteral("n") + QString::number(i);
            auto node = std::make_shared<MvTextNode>(key, key, QPointF(2, 2 + kRowPitch * i), QStringLiteral("text"), 10, 0);
            controller.add(node, false);
            controller.newVariableLink(variables.at(i), {key});
            node->setVarValue(QStringLiteral("was ") + variables.at(i));
        }
        controller.excel = std::move(excel);
        TemplateBean bean;
        bean.title = QStringLiteral("Shelf");
        bean.width = widthMm;
        bean.height = 40;
        bean.editJsonString = controller.exportJson();
        return bean;
    }

    static LvExcelEntityPtr binding(const QList<LvExcelHeader> &headers)
    {
        auto excel = std::make_shared<LvExcelEntity>();
        excel->fileName = QStringLiteral("goods.csv");
        excel->headers = headers;
        return excel;
    }

    // Opens the dialog through the registry and waits until its first load has ended.
    ImportDataSourceDialog &openDialog(const DocBean &doc, ImportDataRelationMode mode, const TemplateBean &bean,
                                 ImportDataSourceArgs args = {})
    {
        args.docBean = doc;
        args.relationMode = QVariant::fromValue(mode);
        args.templateBean = bean;
        result = showImportDataSourceDialog(args);
        settle();
        EXPECT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
        auto *dialog = top<ImportDataSourceDialog>();
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(waitUntil([this] { return !overlays().isLoading(); }));
        settle();
        return *dialog;
    }

    // The dialog has gone with its controller (a closed dialog is deleted later).
    static bool closed()
    {
        settle();
        return ImportDataSourceLogic::find(appContext().services.locator) == nullptr;
    }

    // Closes the dialog and waits until its controller has gone.
    void close()
    {
        overlays().dismiss();
        EXPECT_TRUE(waitUntil(closed));
    }

    ImportDataSourceLogic &logic() { return *ImportDataSourceLogic::find(appContext().services.locator); }
    ImportDataSourceState &state() { return logic().state(); }
    MivoraController &preview() { return *state().controller; }
    // Waits for a load the controller runs behind the overlay.
    void awaitLoad(const QFuture<void> &future) { waitFor(future); }

    std::optional<QString> valueOf(const QString &key)
    {
        const auto node = std::dynamic_pointer_cast<LabelCanvasNode>(preview().getNode(key));
        return node ? node->varValue() : std::nullopt;
    }

    TestApiServer server;
    QFuture<QVariant> result;
};
