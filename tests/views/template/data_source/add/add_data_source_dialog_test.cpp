// The add-data-source dialog: its two layouts, pages kept alive, the edited source's page, drops on the
// file pages, and uploads of real files to the local API server.
#include "add_data_source_fixture.h"

#include "app/utils/app_fun_util.h"
#include "app/utils/pick_util.h"
#include "design/bn_button.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_text_controller.h"
#include "views/template/data_source/add/add_data_file/component/file_data_page.h"
#include "views/template/data_source/add/add_data_file/component/sql_data.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QStackedWidget>

namespace {

// Drags the files over the page's drop target and lets go, as the window system delivers it; true when the
// target took the drag.
bool dropFiles(FileDataPage *page, const QStringList &paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    QWidget *target = page->dropTarget();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

class AddDataSourceDialog : public AddDataSourceFixture {
protected:
    void TearDown() override
    {
        PickUtil::setChooser({});
        AddDataSourceFixture::TearDown();
    }
    QString make(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir files;
};

TEST_F(AddDataSourceDialog, SingleDialogShowsOnlyTheKindsPageWithoutTheKindColumn)
{
    struct Case {
        FileDocType kind;
        int page;
    };
    // A kind without a page of its own shows the Excel page under its own title.
    for (const Case &c : {Case{FileDocType::csv, 1}, Case{FileDocType::postgres_sql, 4}, Case{FileDocType::pdf, 0}}) {
        AddDataFileDialog *dialog = open({}, c.kind);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), QSize(750, 560));
        EXPECT_TRUE(dialog->kindEntries().isEmpty());
        EXPECT_EQ(dialog->stack()->currentIndex(), c.page);
        EXPECT_EQ(dialog->titleBar()->title(),
                  AppFunUtil::funTitleDocType(c.kind) + QLatin1Char(' ') + text("dialog_connect_info"));
        dialog->titleBar()->closeButton()->options().onTap();
        settle();
        ASSERT_TRUE(answer.isFinished());
        EXPECT_FALSE(answer.result().has_value());
        EXPECT_EQ(ServiceLocator::instance().find<AddDataFileLogic>(), nullptr);
    }
}

TEST_F(AddDataSourceDialog, FullDialogSwitchesPagesAndKeepsWhatWasTypedOnEach)
{
    AddDataFileDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(950, 645));
    EXPECT_EQ(dialog->titleBar()->title(), text("last_data_import"));
    ASSERT_EQ(dialog->kindEntries().size(), 5);
    EXPECT_EQ(dialog->kindEntries()[0]->options().text, "Excel " + text("last_data_import_document"));
    EXPECT_EQ(ServiceLocator::instance().find<AddDataFileLogic>(), dialog->logic());
    EXPECT_TRUE(dialog->kindEntries()[0]->options().selected);

    dialog->filePage(0)->pathCtr()->setText("/data/prices.xlsx");
    dialog->kindEntries()[1]->options().onTap();
    EXPECT_EQ(dialog->stack()->currentIndex(), 1);
    EXPECT_TRUE(dialog->kindEntries()[1]->options().selected);
    EXPECT_FALSE(dialog->kindEntries()[0]->options().selected);
    dialog->filePage(1)->pathCtr()->setText("/data/prices.csv");
    dialog->sqlPage(2)->controller(SqlData::host)->setText("db.local");
    dialog->kindEntries()[0]->options().onTap();
    EXPECT_EQ(dialog->filePage(0)->pathCtr()->text(), "/data/prices.xlsx");
    EXPECT_EQ(dialog->filePage(1)->pathCtr()->text(), "/data/prices.csv");
    EXPECT_EQ(dialog->sqlPage(2)->controller(SqlData::host)->text(), "db.local");
}

TEST_F(AddDataSourceDialog, EditedPostgresSourceFillsOnlyItsPageWithTheStoredPassword)
{
    DocBean doc = DocBean::fromJson(Json{{"id", "d7"},         {"name", "Shop"},     {"type", "POSTGRES"},
                                         {"link", "10.0.0.5"}, {"db_port", "5433"},  {"db_username", "clerk"},
                                         {"db_name", "goods"}, {"db_tables", "public.items"}});
    ASSERT_EQ(doc.docType, FileDocType::postgres_sql);
    doc.db_password = "session-pwd";
    CacheUtil::writeSqlPassword("d7", "stored-pwd");

    AddDataFileDialog *dialog = open(doc, FileDocType::postgres_sql);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stack()->currentIndex(), 4);
    SqlData *pg = dialog->sqlPage(4);
    const QStringList shown = {pg->controller(SqlData::linkName)->text(), pg->controller(SqlData::host)->text(),
                               pg->controller(SqlData::port)->text(),     pg->controller(SqlData::user)->text(),
                               pg->controller(SqlData::password)->text(), pg->controller(SqlData::database)->text(),
                               pg->controller(SqlData::sheet)->text()};
    EXPECT_EQ(shown, QStringList({"Shop", "10.0.0.5", "5433", "clerk", "stored-pwd", "goods", "public.items"}));
    EXPECT_TRUE(pg->savePassword());
    EXPECT_TRUE(pg->obscurePassword());
    for (int page : {2, 3}) {
        SqlData *other = dialog->sqlPage(page);
        for (int field = 0; field < SqlData::fieldCount; ++field)
            EXPECT_TRUE(other->controller(SqlData::Field(field))->text().isEmpty()) << page << " " << field;
        EXPECT_FALSE(other->savePassword());
    }
    dialog->titleBar()->closeButton()->options().onTap();
    settle();

    // Nothing stored on this computer: the password the document carries from this session is used.
    CacheUtil::removeSqlPassword("d7");
    dialog = open(doc, FileDocType::postgres_sql);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->sqlPage(4)->controller(SqlData::password)->text(), "session-pwd");
}

TEST_F(AddDataSourceDialog, DropsTakeOneFileWithAnExactExtensionOnTheShownPageOnly)
{
    AddDataFileDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    FileDataPage *excel = dialog->filePage(0);
    FileDataPage *csv = dialog->filePage(1);
    struct Case {
        QStringList paths;
        bool taken;
    };
    const QString hint = text("last_data_import_hint_excel_pick");
    for (const Case &c : {Case{{"/in/A.XLSX"}, true}, Case{{"/in/b.xls"}, true}, Case{{"/in/c.Xlsx"}, false},
                          Case{{"/in/d.xlsx", "/in/e.xlsx"}, false}, Case{{"/in/f.csv"}, false}}) {
        excel->pathCtr()->setText("typed");
        toasts.clear();
        // The hidden CSV page does not react, whatever is dropped.
        EXPECT_FALSE(dropFiles(csv, c.paths));
        EXPECT_TRUE(csv->pathCtr()->text().isEmpty());
        EXPECT_TRUE(dropFiles(excel, c.paths));
        EXPECT_FALSE(excel->dragging());
        EXPECT_EQ(excel->pathCtr()->text(), c.taken ? c.paths.first() : QString("typed")) << c.paths.join(',').toStdString();
        EXPECT_EQ(toasts, c.taken ? QStringList() : QStringList{hint}) << c.paths.join(',').toStdString();
    }

    dialog->logic()->setStackIndex(1);
    toasts.clear();
    EXPECT_TRUE(dropFiles(csv, {"/in/g.CSV"}));
    EXPECT_EQ(csv->pathCtr()->text(), "/in/g.CSV");
    EXPECT_TRUE(dropFiles(csv, {"/in/h.xlsx"}));
    EXPECT_EQ(csv->pathCtr()->text(), "/in/g.CSV");
    EXPECT_EQ(toasts, QStringList{text("last_data_import_hint_csv_pick")});
}

TEST_F(AddDataSourceDialog, BrowsedCsvIsUploadedAndClosesTheDialogWithTheDocument)
{
    const QString path = make("goods.csv", "name,price\nTea,3\n");
    PickUtil::setChooser([&](const PickUtil::PickRequest &) { return std::optional<QString>(path); });
    AddDataFileDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->kindEntries()[1]->options().onTap();
    FileDataPage *csv = dialog->filePage(1);
    csv->browseButton()->options().onTap();
    EXPECT_EQ(csv->pathCtr()->text(), path);
    awaited(csv->onSure());
    settle();
    ASSERT_TRUE(answer.isFinished());
    ASSERT_TRUE(answer.result().has_value());
    const DocBean doc = *answer.result();
    EXPECT_FALSE(doc.id.isEmpty());
    EXPECT_EQ(doc.name, "goods.csv");
    EXPECT_EQ(doc.docType, FileDocType::csv);
    EXPECT_EQ(refreshes, QList<FileDocType>{FileDocType::csv});
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();
}

TEST_F(AddDataSourceDialog, RefusedPathsKeepTheDialogOpenWithThePath)
{
    AddDataFileDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    FileDataPage *excel = dialog->filePage(0);
    struct Case {
        QString path;
        QString toast;
    };
    // The size is refused before the file is read, as the upload itself would refuse it.
    QFile big(files.filePath("huge.xlsx"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(15728641));
    big.close();
    const QString gone = make("gone.xlsx", "x");
    QFile::remove(gone);
    for (const Case &c : {Case{QString(), text("last_data_import_hint_excel_pick")},
                          Case{gone, text("last_data_import_failure_file_none")},
                          Case{big.fileName(), text("hint_doc_upload_size")}}) {
        toasts.clear();
        excel->pathCtr()->setText(c.path);
        awaited(excel->onSure());
        settle();
        EXPECT_EQ(toasts, QStringList{c.toast}) << c.path.toStdString();
        EXPECT_FALSE(answer.isFinished());
        EXPECT_EQ(excel->pathCtr()->text(), c.path);
    }
    EXPECT_TRUE(server.requests().isEmpty());

    dialog->titleBar()->closeButton()->options().onTap();
    settle();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_FALSE(answer.result().has_value());
    EXPECT_TRUE(refreshes.isEmpty());
}
