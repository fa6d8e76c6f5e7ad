// The cloud page with the detail view installed: documents stored on the local API server, label tabs that
// record the data handed to them, and the template, label-setup and import dialogs stood in by blank pages
// whose answers the test gives.
#pragma once

#include "cloud_fixture.h"

#include "app/bean/doc_bean.h"
#include "app/utils/event_bus.h"
#include "views/cloud/doc/detail/cloud_doc_detail_nav_bar.h"
#include "views/cloud/doc/detail/cloud_doc_detail_page.h"
#include "views/cloud/doc/detail/cloud_doc_detail_util.h"
#include "views/dialog/dialog_pages.h"

#include "api_server/api_test_client.h"

#include <QFile>
#include <QLabel>

// A label tab that keeps what it was opened with and what it was given later.
class DataTemplatePage : public FakeTemplatePage {
public:
    DataTemplatePage(const TemplateBean &bean, const QVariant &openedWith, QStringList *log)
        : FakeTemplatePage(bean, log), openedWith(openedWith)
    {
    }
    void loadVariableStorages(const QVariant &dataSourceBean) override { given << dataSourceBean; }

    QVariant openedWith;
    QVariantList given;
};

class CloudDocDetailFixture : public CloudFixture {
protected:
    static constexpr const char *kReadPath = "/api/v1/goods/read-excel";

    void SetUp() override
    {
        CloudFixture::SetUp();
        CloudDocDetailPage::install(eventBus());
        TemplateTabPage::setBuilder([this](const TemplateBean &bean, const QVariant &dataSource) {
            return new DataTemplatePage(bean, dataSource, &log);
        });
        dialogPages().templateScene = [](bool, bool, const QString &, AppFun) { return new QLabel("scene"); };
        dialogPages().templateCustom = [](const std::optional<TemplateBean> &) { return new QLabel("setup"); };
        dialogPages().importDataSource = [this](const ImportDataSourceArgs &args) {
            imports << args;
            return new QLabel("import");
        };
    }
    void TearDown() override
    {
        while (BNDialogHelper::dismiss())
            settle();
        dialogPages().templateScene = {};
        dialogPages().importDataSource = {};
        CloudPage::setDetailBuilder({});
        CloudFixture::TearDown();
    }

    static QByteArray fixtureBytes(const char *name)
    {
        QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/data_source/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A spreadsheet or text file uploaded to the server and registered there as ann's document.
    DocBean fileDoc(const char *fixture, FileDocType type, const QString &sheet = {}, const QString &encoding = {})
    {
        const QString name = QString::fromLatin1(fixture);
        const QString link = api_test::upload(server, fixture, fixtureBytes(fixture));
        server.setDocument(QStringLiteral("documents:ann"),
                           Json::array({{{"id", "d1"}, {"name", name.toStdString()}, {"link", link.toStdString()}}}));
        return DocBean({.id = QStringLiteral("d1"), .name = name, .link = link, .extension = name.section('.', -1),
                        .encoding = encoding, .type = type == FileDocType::csv ? "CSV" : "EXCEL",
                        .cur_sheet_name = sheet, .docType = type});
    }

    // The page as the cloud page lays it over itself for the document, once its first reads are done.
    CloudDocDetailPage &shownDetail(const DocBean &doc)
    {
        if (!cloud) {
            // Inside the window, as the home pane is, so lists attached to its controls can be placed.
            shownPage().setParent(host.get());
            cloud->setGeometry(host->rect());
            cloud->show();
        }
        CloudPage &page = *cloud;
        eventBus().fire(CloudDocDetailShowEvent{std::make_shared<const DocBean>(doc)});
        settle();
        auto *detail = qobject_cast<CloudDocDetailPage *>(page.detailView());
        EXPECT_NE(detail, nullptr);
        if (detail)
            waitUntil([detail] { return detail->firstRead().isFinished(); });
        return *detail;
    }
    template <class T>
    void waitFor(const QFuture<T> &future)
    {
        waitUntil([future] { return future.isFinished(); });
    }

    // The sheet each read asked for ("" for none) in order.
    QStringList readSheets() const
    {
        QStringList sheets;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(kReadPath))) {
            const Json body = Json::parse(request.body.toStdString());
            sheets << (body["sheet"].is_string() ? QString::fromStdString(body["sheet"].get<std::string>()) : QString());
        }
        return sheets;
    }
    static QStringList head(const CloudDocDetailPage &detail) { return detail.util()->tableController.dataBean().head; }

    QList<ImportDataSourceArgs> imports;
};
