// The editor's data-source button on a real editor tab: binding through the flyout and the import dialog,
// and the break-link flows of a label that is already bound.
#include "import_data_source_fixture.h"

#include "design/bn_button.h"
#include "design/bn_dialog_title_bar.h"
#include "design/table_view/material_table_view.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "views/dialog/dialog_pages.h"
#include "views/template/data_source/import/component/data_source_bar.h"
#include "views/template/data_source/import/component/left_relation_view.h"
#include "views/template/new_template/button_delegate.h"
#include "views/template/new_template/data_source_links.h"
#include "app/bean/template_file.h"
#include "api_server/api_endpoints.h"

#include <nlohmann/json.hpp>

class ImportDataSourceBinding : public ImportDataSourceFixture {
protected:
    void SetUp() override
    {
        ImportDataSourceFixture::SetUp();
        savedFlyout = dialogPages().addDataSourceDropdown;
        dialogPages().addDataSourceDropdown = [] { return new QWidget; };
        anchor = new CustomFlyoutTargetBuilder([](CustomFlyoutTargetBuilder &) { return new QWidget; }, {}, host.get());
        doc = registered(csv("Name,Code\nTea,T1\nRice,R2\nSalt,S3\n"));
    }
    void TearDown() override
    {
        dialogPages().addDataSourceDropdown = savedFlyout;
        ImportDataSourceFixture::TearDown();
    }

    void pressDataSourceButton(NewTemplatePage &tab)
    {
        tab.state().buttonDelegate->onAddDataSource(host.get(), tab.state().controller(), anchor);
        settle();
    }

    // Binds the tab through its button: the flyout's recent document, then the import of its rows.
    void bind(NewTemplatePage &tab)
    {
        pressDataSourceButton(tab);
        ASSERT_TRUE(anchor->isOpen());
        anchor->controller()->close(QVariant::fromValue(AddDataSourceDropdownBean{DataSourceDropdownType::history, doc}));
        settle();
        ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
        ASSERT_TRUE(waitUntil([this] { return state().tableController.rowCount() == 3 && !overlays().isLoading(); }));
        EXPECT_EQ(state().relationMode, ImportDataRelationMode::variable);
        logic().setBindHeadVariable(QStringLiteral("name"), 0);
        logic().onLeftHeadSelect(false, 1);
        click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
        ASSERT_TRUE(waitUntil(closed));
        settle();
        // The first row shows on the canvas of the tab's new frame.
        ASSERT_EQ(tab.state().controller().nodes.size(), 1);
        EXPECT_EQ(std::dynamic_pointer_cast<LabelCanvasNode>(tab.state().controller().nodes.first())->varValue(),
                  QStringLiteral("Tea"));
    }

    QList<QString> shownValues(NewTemplatePage &tab)
    {
        QList<QString> values;
        for (const auto &storage : tab.state().controller().variableStorages) {
            const auto nodes = storage->labelNodes();
            values << (nodes.isEmpty() ? QStringLiteral("<no node>") : nodes.first()->varValue().value_or(QString()));
        }
        return values;
    }

    static constexpr const char *ownDocuments = "documents:ann";

    // The document entered in the user's cloud list, as an upload of the add-data-source dialog leaves it.
    DocBean registered(DocBean document)
    {
        Json list = server.document(QLatin1String(ownDocuments)).value_or(Json::array());
        list.push_back(document.toJson());
        server.setDocument(QLatin1String(ownDocuments), list);
        return document;
    }

    // Changes the user's cloud entry of the document, as a replacement or a deletion in another window does.
    void changeRegistered(const QString &id, const std::function<void(Json &documents, Json &entry)> &change)
    {
        Json list = server.document(QLatin1String(ownDocuments)).value_or(Json::array());
        for (Json &entry : list) {
            if (entry.value("id", std::string()) == id.toStdString()) {
                change(list, entry);
                break;
            }
        }
        server.setDocument(QLatin1String(ownDocuments), list);
    }

    QList<QString> valuesOf(NewTemplatePage &tab, int node)
    {
        QList<QString> values;
        for (const auto &storage : tab.state().controller().variableStorages) {
            const auto nodes = storage->labelNodes();
            values << (nodes.size() <= node ? QStringLiteral("<no node>") : nodes.at(node)->varValue().value_or(QString()));
        }
        return values;
    }

    // Saves the tab, closes it and opens its file again the way the home list does; the page opened.
    NewTemplatePage &reopenedAfter(NewTemplatePage &tab, const std::function<void()> &meanwhile)
    {
        const QFuture<bool> saved = tab.logic().onSave();
        waitFor(saved);
        EXPECT_TRUE(saved.result());
        const QString file = tab.state().templateBean.db_filePath;
        meanwhile();
        pages.pop_back();
        settle();
        const TemplateFile::ReadResult read = TemplateFile::read(file);
        EXPECT_TRUE(read.bean);
        TemplateBean reopened = read.bean ? *read.bean : TemplateBean();
        reopened.db_filePath = file;
        NewTemplatePage &again = NewTemplateFixture::open(reopened);
        EXPECT_TRUE(waitUntil([&] { return again.state().preEditJson.has_value() && !overlays().isLoading(); }));
        settle();
        return again;
    }

    DialogPages::Page savedFlyout;
    CustomFlyoutTargetBuilder *anchor = nullptr;
    DocBean doc;
};

TEST_F(ImportDataSourceBinding, FlyoutChoiceImportsRowsIntoTheTab)
{
    NewTemplatePage &tab = NewTemplateFixture::open(label(100, {QStringLiteral("name")}));
    ASSERT_FALSE(tab.logic().isLinkDataSource());
    bind(tab);
    ASSERT_TRUE(tab.logic().isLinkDataSource());
    EXPECT_EQ(shownValues(tab), QList<QString>({"Tea", "Rice", "Salt"}));
    EXPECT_EQ(tab.state().dataSourceBean->docBean.id, doc.id);
    EXPECT_FALSE(tab.state().dataSourceChanged);
}

TEST_F(ImportDataSourceBinding, LinkedLabelKeepsOrEndsItsBindingAsTheDialogCloses)
{
    NewTemplatePage &tab = NewTemplateFixture::open(label(100, {QStringLiteral("name")}));
    bind(tab);
    ASSERT_TRUE(tab.logic().isLinkDataSource());
    server.clearRequests();

    // Shown read-only over the tab's own records, without reading the sheet again.
    pressDataSourceButton(tab);
    ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
    settle();
    ImportDataSourceDialog *dialog = top<ImportDataSourceDialog>();
    EXPECT_TRUE(state().isBreakLink());
    EXPECT_TRUE(server.requests(readExcel).isEmpty());
    EXPECT_EQ(state().tableController.rowCount(), 3);
    EXPECT_EQ(state().tableController.headDataList().at(0).variable, QStringLiteral("name"));
    EXPECT_TRUE(dialog->dataSourceBar()->documentButton()->isDisabled());
    EXPECT_TRUE(dialog->dataSourceBar()->sheetButton()->isDisabled());
    EXPECT_TRUE(dialog->leftView()->headCheckbox()->isDisabledBox());
    EXPECT_TRUE(dialog->leftView()->rows().at(0).menuButton->isDisabled());
    EXPECT_FALSE(dialog->leftView()->rows().at(1).menuButton) << "a deselected column has no menu button";
    EXPECT_EQ(dialog->dataSourceBar()->mainButton()->options().text, en("last_data_import_break_link"));

    // Closed with the title bar: nothing changes.
    click(dialog->titleBar()->closeButton());
    ASSERT_TRUE(waitUntil(closed));
    settle();
    EXPECT_TRUE(tab.logic().isLinkDataSource());
    EXPECT_EQ(tab.state().controller().variableStorages.size(), 3);

    // Main button, then the title bar: the binding ends and the data rows go.
    pressDataSourceButton(tab);
    ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
    settle();
    click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
    EXPECT_EQ(state().relationMode, ImportDataRelationMode::variable);
    EXPECT_FALSE(top<ImportDataSourceDialog>()->dataSourceBar()->sheetButton()->isDisabled());
    EXPECT_EQ(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton()->options().text,
              en("last_data_import_sure_import"));
    click(top<ImportDataSourceDialog>()->titleBar()->closeButton());
    ASSERT_TRUE(waitUntil(closed));
    settle();
    EXPECT_FALSE(tab.logic().isLinkDataSource());
    EXPECT_FALSE(tab.state().dataSourceBean);
    EXPECT_FALSE(tab.state().controller().hasExcel());
    EXPECT_TRUE(tab.state().controller().variableStorages.isEmpty());
    EXPECT_EQ(tab.state().controller().nodes.size(), 1) << "the label stays";
    EXPECT_TRUE(server.requests(readExcel).isEmpty());
}

TEST_F(ImportDataSourceBinding, LinkedLabelImportsANewSourceAfterTheMainButton)
{
    NewTemplatePage &tab = NewTemplateFixture::open(label(100, {QStringLiteral("name")}));
    bind(tab);
    pressDataSourceButton(tab);
    ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
    settle();
    click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
    // The bindings came along; two rows this time.
    state().tableController.selectRowChanged(false, 1);
    click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
    ASSERT_TRUE(waitUntil(closed));
    settle();
    ASSERT_TRUE(tab.logic().isLinkDataSource());
    EXPECT_EQ(shownValues(tab), QList<QString>({"Tea", "Salt"}));
    EXPECT_EQ(tab.state().dataSourceBean->rowDataList.size(), 3);
}

TEST_F(ImportDataSourceBinding, BoundThroughTheDialogThenSavedClosesWithoutAsking)
{
    NewTemplatePage &tab = NewTemplateFixture::open(label(100, {QStringLiteral("name")}));
    bind(tab);
    ASSERT_FALSE(tab.logic().isOld()) << "the import changed the label";
    const QFuture<bool> saved = tab.logic().onSave();
    waitFor(saved);
    ASSERT_TRUE(saved.result());
    clock.clock->advance(1000); // timers the save and the new frame started come due
    settle();
    EXPECT_TRUE(tab.logic().isOld());
    questions.clear();
    const QFuture<bool> closing = tab.logic().templateClosed();
    waitFor(closing);
    EXPECT_TRUE(closing.result());
    EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImportDataSourceBinding, ReopenedFromItsFileABoundLabelBindsItsRowsAgainOrSaysWhyNot)
{
    struct Case {
        const char *name;
        bool fileGone;
    };
    const std::vector<Case> cases = {{"the file is there", false}, {"the file is gone", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TemplateBean bean = label(100, {QStringLiteral("name")});
        bean.title = QString::fromLatin1(c.name);
        NewTemplatePage &tab = NewTemplateFixture::open(bean);
        bind(tab);
        // Two of the three rows, so that the selection is what comes back, not the whole sheet.
        pressDataSourceButton(tab);
        ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
        settle();
        click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
        state().tableController.selectRowChanged(false, 1);
        click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
        ASSERT_TRUE(waitUntil(closed));
        settle();
        ASSERT_EQ(shownValues(tab), QList<QString>({"Tea", "Salt"}));
        const QFuture<bool> saved = tab.logic().onSave();
        waitFor(saved);
        ASSERT_TRUE(saved.result());
        const QString file = tab.state().templateBean.db_filePath;
        if (c.fileGone) {
            // The server's entry names a file its storage no longer has.
            changeRegistered(doc.id, [this](Json &, Json &entry) {
                entry["link"] = (server.origin() + QStringLiteral("/files/gone.csv")).toStdString();
            });
        }
        pages.pop_back();
        settle();

        // Opened again the way the home list opens it: the record read from its file.
        const TemplateFile::ReadResult read = TemplateFile::read(file);
        ASSERT_TRUE(read.bean);
        TemplateBean reopened = *read.bean;
        reopened.db_filePath = file;
        NewTemplatePage &again = NewTemplateFixture::open(reopened);
        ASSERT_TRUE(waitUntil([&] { return again.state().preEditJson.has_value() && !overlays().isLoading(); }));
        settle();
        if (c.fileGone) {
            EXPECT_FALSE(again.logic().isLinkDataSource());
            EXPECT_TRUE(again.state().controller().variableStorages.isEmpty());
            EXPECT_EQ(alertText(), en("hint_data_source_unread").replace(QStringLiteral("%s"), doc.name));
            EXPECT_TRUE(again.state().controller().hasExcel()) << "the label keeps its binding as saved";
            overlays().dismiss();
            settle();
        } else {
            ASSERT_TRUE(again.logic().isLinkDataSource());
            EXPECT_EQ(shownValues(again), QList<QString>({"Tea", "Salt"}));
            EXPECT_EQ(again.state().dataSourceBean->docBean.id, doc.id);
            EXPECT_EQ(again.state().dataSourceBean->rowDataList.size(), 3);
            EXPECT_EQ(again.state().dataSourceBean->headDataList.at(0).variable, QStringLiteral("name"));
        }
        EXPECT_TRUE(again.logic().isOld()) << "nothing changed since the save";
        EXPECT_FALSE(again.logic().needsSaving());
        pages.pop_back();
        settle();
    }
}

TEST_F(ImportDataSourceBinding, DocumentReplacedDeletedOrNarrowedIsSaidAndNoStaleValuePrints)
{
    enum class Then { replaced, deleted, narrowed, unasked };
    struct Case {
        const char *name;
        Then then;
        QList<QString> names;  // the name node on each data row after the reopening
        QList<QString> prices; // the price node on each data row
        QStringList said;      // the texts of the notice, in order
    };
    const QString name = QStringLiteral("shelf.csv");
    const QString priceGone = en("hint_data_source_columns_gone").arg(name, QStringLiteral("Price"));
    const std::vector<Case> cases = {
        // A 2-column, 2-row file now stands under the same document.
        {"replaced", Then::replaced, {"Milk", "Oats"}, {"", ""},
         {en("hint_data_source_replaced").arg(name, QStringLiteral("2")), priceGone}},
        {"deleted", Then::deleted, {}, {}, {en("hint_data_source_deleted").arg(name)}},
        // The same address now holds a file without the price column.
        {"narrowed", Then::narrowed, {"Tea", "Rice", "Salt"}, {"", "", ""}, {priceGone}},
        // The server cannot say what the document is now: the rows of the file the label was bound to.
        {"the server cannot be asked", Then::unasked, {"Tea", "Rice", "Salt"}, {"3", "4", "5"},
         {en("hint_data_source_last_copy").arg(name)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setDocument(QLatin1String(ownDocuments), Json::array());
        const DocBean shelf = registered(csv("Name,Code,Price\nTea,T1,3\nRice,R2,4\nSalt,S3,5\n", name));
        TemplateBean bean = label(100, {QStringLiteral("name"), QStringLiteral("price")});
        bean.title = QString::fromLatin1(c.name);
        NewTemplatePage &tab = NewTemplateFixture::open(bean);
        pressDataSourceButton(tab);
        ASSERT_TRUE(anchor->isOpen());
        anchor->controller()->close(QVariant::fromValue(AddDataSourceDropdownBean{DataSourceDropdownType::history, shelf}));
        settle();
        ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
        ASSERT_TRUE(waitUntil([this] { return state().tableController.rowCount() == 3 && !overlays().isLoading(); }));
        logic().setBindHeadVariable(QStringLiteral("name"), 0);
        logic().setBindHeadVariable(QStringLiteral("price"), 2);
        logic().onLeftHeadSelect(false, 1);
        click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
        ASSERT_TRUE(waitUntil(closed));
        settle();
        ASSERT_EQ(valuesOf(tab, 1), QList<QString>({"3", "4", "5"}));

        NewTemplatePage &again = reopenedAfter(tab, [&] {
            switch (c.then) {
            case Then::replaced: {
                const QString replacement = api_test::upload(server, "milk.csv", "Name,Code\nMilk,M1\nOats,O2\n");
                changeRegistered(shelf.id, [&](Json &, Json &entry) { entry["link"] = replacement.toStdString(); });
                break;
            }
            case Then::deleted:
                changeRegistered(shelf.id, [](Json &documents, Json &entry) {
                    Json kept = Json::array();
                    for (const Json &document : documents) {
                        if (document != entry)
                            kept.push_back(document);
                    }
                    documents = kept;
                });
                break;
            case Then::narrowed: {
                QFile object(storedObjectFile(server, shelf.link));
                ASSERT_TRUE(object.open(QIODevice::WriteOnly | QIODevice::Truncate));
                object.write("Name,Code\nTea,T1\nRice,R2\nSalt,S3\n");
                break;
            }
            case Then::unasked: {
                // Replaced too, which the label cannot learn while the list does not answer.
                const QString replacement = api_test::upload(server, "milk.csv", "Name,Code\nMilk,M1\n");
                changeRegistered(shelf.id, [&](Json &, Json &entry) { entry["link"] = replacement.toStdString(); });
                ApiScript refused;
                refused.refuse = true;
                server.script(QStringLiteral("/api/v1/document/list"), refused);
                break;
            }
            }
        });
        server.clearScript(QStringLiteral("/api/v1/document/list"));
        EXPECT_EQ(alertText(), c.said.join(QStringLiteral("\n\n")));
        overlays().dismiss();
        settle();
        EXPECT_EQ(valuesOf(again, 0), c.names);
        EXPECT_EQ(valuesOf(again, 1), c.prices) << "a price the rows no longer have is never the saved one";
        EXPECT_EQ(again.logic().isLinkDataSource(), !c.names.isEmpty());
        if (c.then == Then::deleted) {
            EXPECT_TRUE(again.state().controller().hasExcel()) << "the label keeps its binding as saved";
        } else {
            EXPECT_EQ(again.state().dataSourceBean->rowDataList.size(), c.names.size());
            // The dialog reopened over the binding shows the document as the server has it now.
            const QString link = again.state().dataSourceBean->docBean.link;
            EXPECT_EQ(link == shelf.link, c.then != Then::replaced) << link.toStdString();
        }
        pages.pop_back();
        settle();
    }
}

TEST_F(ImportDataSourceBinding, DataSourceLinkOfALabelSavedUnboundIsGoneFromTheStore)
{
    NewTemplatePage &tab = NewTemplateFixture::open(label(100, {QStringLiteral("name")}));
    bind(tab);
    const QFuture<bool> saved = tab.logic().onSave();
    waitFor(saved);
    ASSERT_TRUE(saved.result());
    const QString file = tab.state().templateBean.db_filePath;
    ASSERT_TRUE(DataSourceLinks::recall(file));

    // The binding ends in the import dialog, and the label is saved without it.
    pressDataSourceButton(tab);
    ASSERT_TRUE(waitUntil([this] { return top<ImportDataSourceDialog>() != nullptr; }));
    settle();
    click(top<ImportDataSourceDialog>()->dataSourceBar()->mainButton());
    click(top<ImportDataSourceDialog>()->titleBar()->closeButton());
    ASSERT_TRUE(waitUntil(closed));
    settle();
    ASSERT_FALSE(tab.logic().isLinkDataSource());
    const QFuture<bool> savedUnbound = tab.logic().onSave();
    waitFor(savedUnbound);
    ASSERT_TRUE(savedUnbound.result());
    EXPECT_EQ(tab.state().templateBean.db_filePath, file);
    EXPECT_FALSE(DataSourceLinks::recall(file));
    QFile store(DataSourceLinks::path());
    EXPECT_FALSE(store.open(QIODevice::ReadOnly) && store.readAll().contains(doc.id.toUtf8()))
        << "no entry names the document";
}
