// The editor tab's controller: the editor it builds from the record, the unsaved-change test, the close
// question, records and rows handed over, and the events it follows.
#include "new_template_fixture.h"

#include "app/bean/template_bean.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/row_documents.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_text_node.h"
#include "ostrel/image_node.h"
#include "ostrel/lv_barcode_type.h"
#include "ostrel/lv_image.h"
#include "support/label_bean.h"
#include "support/wait_until.h"
#include "views/template/new_template/button_delegate.h"

#include <QBuffer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

using NewTemplateTabLogic = NewTemplateFixture;

namespace {

// What the label settings do to an open tab: the record and the editor take the new size, then the
// snapshot is renewed and the changed settings are written.
void changeWidth(NewTemplatePage &page, double width)
{
    // The size handed to the editor pairs the new width with the height the record already holds,
    // so only the width moves. With the stored label a width of 60 gives 60 x 30.
    page.state().templateBean.width = width;
    MivoraTemplateUpdate update;
    update.size = QSizeF(width, page.state().templateBean.height);
    page.state().controller().updateTemplate(update);
    page.logic().configPreEditJson();
    page.logic().writeNewData();
}

// A data source of two rows, each a copy of the label's document.
ImportDataSourceBean twoRows(const QString &document)
{
    // Each row is read afresh from the same text, so both rows equal the label itself. A tab
    // opened with them differs from an unbound one only by being bound, which lets a test tell
    // "has rows" from "was edited".
    ImportDataSourceBean bound;
    for (int row = 0; row < 2; ++row)
        bound.storages << LabelTemplateStorage::read(document.toUtf8()).storage;
    bound.sheetName = QStringLiteral("Sheet1");
    return bound;
}

// The stored label with a text, a Code 128 and a QR code added, each bound to its own column of a sheet of
// four rows, and those rows as an import makes them: each row's document stands at its own serial position.
std::pair<TemplateBean, ImportDataSourceBean> threeBoundColumns(TemplateBean bean)
{
    // The label is put together in an editor of its own, apart from any tab, and leaves it only as
    // exported text and rows.
    MivoraController label;
    // Work handed to this deferrer is dropped, so nothing put off here can run after the local
    // editor has gone out of scope.
    label.setDeferrer([](int, std::function<void()>) {});
    EXPECT_TRUE(label.importJson(*bean.editJsonString).isEmpty());
    const QList<LvBarcodeType> types = LvBarcodeType::defBarcodeTypes() + LvBarcodeType::defQrcodeTypes();
    const auto type = [&types](const char *name) {
        // The match is on the exact name and gives back a copy of the type. The names asked for
        // below have to be in the joined list, because the iterator found is dereferenced
        // directly.
        return *std::find_if(types.cbegin(), types.cend(),
                             [name](const LvBarcodeType &type) { return type.name == QLatin1String(name); });
    };
    // The id goes in twice, once as the node's own and once as its variable, so a code node and
    // the column that fills it share one name.
    const auto code = [&type](NodeCode kind, const char *id, const char *symbology, double y) {
        return std::make_shared<MvBarcodeNode>(kind, QStringLiteral("1"), QString::fromLatin1(id), std::nullopt,
                                               type(symbology), 12, QPointF(6, y), 0, QSizeF(60, 20),
                                               MvBarcodeNodeArgs{.node = {.variable = QString::fromLatin1(id)}});
    };
    const auto name = std::make_shared<MvTextNode>(QStringLiteral("name"), std::nullopt, QPointF(60, 6),
                                                   QStringLiteral("Name"), 12, 0,
                                                   MvTextNodeArgs{.variable = QStringLiteral("name")});
    // The nodes are kept apart by their positions: a code is 20 high, so the barcode at y 50 ends
    // at 70 and the QR code starts below it at 72.
    label.addAll({name, code(NodeCode::barcode, "code", "CODE128", 50), code(NodeCode::qrcode, "link", "QR-CODE", 72)},
                 false);
    // One word ties each column together: "code", for instance, is the node's id, its variable,
    // the name and the only entry of its link, and the last field of its sheet header. Changing
    // one of them alone breaks the chain from sheet to node.
    label.variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("name"), QStringList{"name"}),
                           std::make_shared<LvVariableLink>(QStringLiteral("code"), QStringList{"code"}),
                           std::make_shared<LvVariableLink>(QStringLiteral("link"), QStringList{"link"})};
    label.excel = std::make_shared<LvExcelEntity>();
    label.excel->fileName = QStringLiteral("goods.csv");
    label.excel->headers = {{0, QStringLiteral("Name"), QStringLiteral("name")},
                            {1, QStringLiteral("Code"), QStringLiteral("code")},
                            {2, QStringLiteral("Link"), QStringLiteral("link")}};
    // The text is exported only now, after nodes, links and sheet are in place. An earlier export
    // would give the tab a record without the bindings that its rows rely on.
    bean.editJsonString = label.exportJson();
    ImportDataSourceBean bound;
    // The callback gets a row number counted from 0 and returns its cells in the order of the
    // headers: name, code, link. Row 0 gives "Item 1" and "40063813331", row 3 gives "Item 4" and
    // "40063813334", so each row can be told from the others.
    bound.storages = RowDocuments::filled(label.exportStorage(), 4, [](qsizetype row) {
        const QString n = QString::number(row + 1);
        return QStringList{QStringLiteral("Item ") + n, QStringLiteral("4006381333") + n,
                           QStringLiteral("https://example.com/item/") + n};
    });
    bound.sheetName = QStringLiteral("Sheet1");
    return {bean, bound};
}

} // namespace

TEST_F(NewTemplateTabLogic, UnsavedChangesAreEditsAndSettingsNotTheSnapshotsTiming)
{
    struct Case {
        const char *name;
        std::function<void(FakeDesignClock &, NewTemplatePage &)> steps;
        // What isOld() must answer after the steps. It parts from the next field where rows are
        // bound and never saved: nothing was edited, so the tab counts as old, and yet the close
        // question comes.
        bool old;
        bool asks; // the close question comes
    };
    const std::vector<Case> cases = {
        {"as loaded, some time later", [](FakeDesignClock &clock, NewTemplatePage &) { clock.advance(1000); }, true, false},
        {"title only",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             clock.advance(1000);
             page.state().templateBean.title = QStringLiteral("Shelf B");
             page.logic().writeNewData();
         },
         false, true},
        {"width only", [](FakeDesignClock &clock, NewTemplatePage &page) { changeWidth(page, 60); clock.advance(1000); }, false, true},
        {"circle through the label settings",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             // The change is made on a copy, so the tab's own record still holds the former values
             // when the settings are applied. That is the difference from changeWidth(), which
             // writes into the record first.
             TemplateBean changed = page.state().templateBean;
             changed.type = 1;
             page.state().buttonDelegate->applyLabelSettings(changed);
             clock.advance(1000);
         },
         false, true},
        {"background colour through the label settings",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             TemplateBean changed = page.state().templateBean;
             changed.background_color = QStringLiteral("ffffcc00");
             page.state().buttonDelegate->applyLabelSettings(changed);
             clock.advance(1000);
         },
         false, true},
        {"height through the label settings",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             TemplateBean changed = page.state().templateBean;
             changed.height = 40;
             page.state().buttonDelegate->applyLabelSettings(changed);
             clock.advance(1000);
         },
         false, true},
        {"an edit, then a width change",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             // The edit comes before the width change, so the snapshot that changeWidth() renews
             // is taken of a label already edited. The tab must still count as changed after that.
             clock.advance(1000);
             edit(page.state().controller());
             changeWidth(page, 60);
             clock.advance(1000);
         },
         false, true},
        {"an edit within 300 ms of the load",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             // The edit lands at 100 ms, ahead of the 300 ms mark, and the clock then runs on past
             // it. A snapshot that comes due late must not take the edited label for the loaded
             // one.
             clock.advance(100);
             edit(page.state().controller());
             clock.advance(1000);
         },
         false, true},
        {"an edit, then a save",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             // The clock moves on only after the save, so anything the edit or the save left
             // pending has its turn before the result is checked.
             edit(page.state().controller());
             const QFuture<bool> saved = page.logic().onSave();
             DialogFixture::waitFor(saved);
             EXPECT_TRUE(saved.result());
             clock.advance(1000);
         },
         true, false},
        {"bound data rows, nothing edited",
         [](FakeDesignClock &clock, NewTemplatePage &page) {
             clock.advance(1000);
             EXPECT_EQ(page.state().controller().variableStorages.size(), 2);
             EXPECT_EQ(page.state().controller().variableStoragesIndex, 0);
         },
         true, true},
        {"bound data rows, then a save",
         [](FakeDesignClock &, NewTemplatePage &page) { DialogFixture::waitFor(page.logic().onSave()); }, true,
         false},
        {"bound data rows, the second shown, then a save",
         [](FakeDesignClock &, NewTemplatePage &page) {
             // The second row is on show when the save runs, so the save has to settle the
             // question for all the rows and not just for a tab standing at its first one.
             page.state().controller().updateVariableStoragesIndex(1);
             DialogFixture::waitFor(page.logic().onSave());
         },
         true, false},
    };
    for (const Case &c : cases) {
        questions.clear();
        // "Cancel" keeps the question from saving anything, so a case measures only whether the
        // question came. The list of questions is emptied for each case because the fixture goes
        // on collecting them.
        answer = BNDialogButtonType::negative;
        // The name decides the data: a case whose name starts with "bound" opens with two rows,
        // every other one without. Renaming a case can therefore change what it tests.
        const bool rows = QByteArray(c.name).startsWith("bound");
        TemplateBean bean = storedLabel();
        bean.title = QString::fromLatin1(c.name); // each saves to its own file
        NewTemplatePage &page = open(bean, rows ? std::optional(twoRows(*bean.editJsonString)) : std::nullopt);
        c.steps(*clock.clock, page);
        settle(); // a renewal that came due completes
        EXPECT_EQ(page.logic().isOld(), c.old) << c.name;
        DialogFixture::waitFor(page.logic().checkSaveBack());
        EXPECT_EQ(questions.size(), c.asks ? 1 : 0) << c.name;
    }
}

TEST_F(NewTemplateTabLogic, CloseTabAsksSaveDontSaveOrCancel)
{
    // "Cancel" is in neither list, since the fixture notes only the other answers. With denyUnable
    // set the choice to go on without saving is withheld, which leaves "Save" alone.
    const QStringList three = {en("generic_save"), en("generic_no_save")};
    const QStringList saveOnly = {en("generic_save")};
    struct Case {
        const char *name;
        std::optional<BNDialogButtonType> answer;
        bool denyUnable;
        QStringList offered;
        bool goOn;
    };
    const std::vector<Case> cases = {
        {"Cancel keeps the tab", BNDialogButtonType::negative, false, three, false},
        {"dismissed is Cancel", std::nullopt, false, three, false},
        {"Don't save", BNDialogButtonType::positive2, false, three, true},
        {"where the caller needs it saved, Cancel", BNDialogButtonType::negative, true, saveOnly, false},
        {"where the caller needs it saved, dismissed", std::nullopt, true, saveOnly, false},
    };
    for (const Case &c : cases) {
        // Every case edits a tab of its own, so the outcome of one question cannot reach the next.
        NewTemplatePage &page = open(storedLabel());
        edit(page.state().controller());
        const QByteArray edited = page.state().controller().exportJson();
        answer = c.answer;
        questions.clear();
        const QFuture<bool> goOn = page.logic().checkSaveBack(c.denyUnable);
        DialogFixture::waitFor(goOn);
        EXPECT_EQ(questions, QStringList{en("dialog_template_save")}) << c.name;
        EXPECT_EQ(buttons, c.offered) << c.name;
        EXPECT_EQ(goOn.result(), c.goOn) << c.name;
        // Holds for "Don't save" as well: the caller may go on, but the tab neither saves nor
        // forgets that it was changed.
        EXPECT_FALSE(page.logic().isOld()) << c.name;
        EXPECT_EQ(page.state().controller().exportJson(), edited) << c.name << ": the change is kept";
    }

    // "Save" goes on exactly when the save succeeded.
    NewTemplatePage &page = open(storedLabel());
    edit(page.state().controller());
    answer = BNDialogButtonType::positive;
    const QFuture<bool> goOn = page.logic().checkSaveBack();
    DialogFixture::waitFor(goOn);
    EXPECT_TRUE(goOn.result());
    EXPECT_TRUE(page.logic().isOld());
}

TEST_F(NewTemplateTabLogic, WindowCloseAsksAboutANeverSavedDataRowLabelAsItsTabDoes)
{
    TemplateBean bean = storedLabel();
    NewTemplatePage &page = open(bean, twoRows(*bean.editJsonString));
    // Lets the load and whatever it put off come to an end, so that the answers below are about
    // the rows alone.
    clock.clock->advance(1000);
    settle();
    ASSERT_TRUE(page.logic().isOld()) << "nothing edited";
    // The same tab gives two answers: its logic says at once that nothing was edited, while the
    // page, asked through its base class, answers with a future that also counts the unsaved rows.
    // The window relies on the second.
    TemplateTabPage &asWindowSees = page;
    const QFuture<bool> old = asWindowSees.isOld();
    DialogFixture::waitFor(old);
    EXPECT_FALSE(old.result()) << "the window's close asks: the bound rows were never saved";
    DialogFixture::waitFor(page.logic().onSave());
    const QFuture<bool> saved = asWindowSees.isOld();
    DialogFixture::waitFor(saved);
    EXPECT_TRUE(saved.result());
}

TEST_F(NewTemplateTabLogic, SaveAnsweredInTheCloseQuestionCountsWhicheverDataRowIsShown)
{
    // The first, an inner and the last of the four rows, as indexes from 0. A save that compared
    // or exported only one fixed row would show up in one of these turns.
    for (const int shown : {0, 1, 3}) {
        const std::string name = "row " + std::to_string(shown) + " shown";
        TemplateBean stored = storedLabel();
        stored.title = QString::fromStdString(name); // each saves to its own file
        const auto [bean, rows] = threeBoundColumns(stored);
        NewTemplatePage &page = open(bean, rows);
        clock.clock->advance(1000);
        settle();
        // The row is switched only after the load has settled, as a user would do it, so the shown
        // row differs from the one the tab opened with in two of the three turns.
        page.state().controller().updateVariableStoragesIndex(shown);
        settle();

        answer = BNDialogButtonType::positive;
        questions.clear();
        const QFuture<bool> first = page.logic().checkSaveBack();
        DialogFixture::waitFor(first);
        EXPECT_TRUE(first.result()) << name;
        EXPECT_EQ(questions.size(), 1) << name << ": the rows were never saved";
        settle();
        EXPECT_TRUE(page.logic().isOld()) << name;
        const QFuture<bool> again = page.logic().checkSaveBack();
        DialogFixture::waitFor(again);
        EXPECT_TRUE(again.result()) << name;
        EXPECT_EQ(questions.size(), 1) << name << ": once saved, it is not asked again";
        // Saving must leave the tab on the row the user was looking at and not take it back to the
        // first.
        EXPECT_EQ(page.state().controller().variableStoragesIndex, shown) << name;
    }
}

TEST_F(NewTemplateTabLogic, ClosingAnnouncesACopyMarkedAsComingFromAnEditorTab)
{
    // Declared ahead of the subscription, whose handler writes into it, so it is still there for
    // as long as the subscription object exists.
    QList<SharedTemplate> announced;
    EventSubscription heard =
        eventBus().on<TemplateFillCloseEvent>([&](const TemplateFillCloseEvent &event) { announced << event.data; });
    TemplateBean fromFill = storedLabel();
    fromFill.editOrigin = 2;
    NewTemplatePage &page = open(fromFill);
    // One edit serves all three closings: the first two are refused and leave the tab changed, so
    // the question comes again each time.
    edit(page.state().controller());

    answer = std::nullopt; // the question is closed: the tab stays, nothing is announced
    DialogFixture::waitFor(page.templateClosed());
    settle();
    EXPECT_TRUE(announced.isEmpty());

    answer = BNDialogButtonType::negative; // "Cancel": the tab stays
    DialogFixture::waitFor(page.templateClosed());
    settle();
    EXPECT_TRUE(announced.isEmpty());

    answer = BNDialogButtonType::positive2;
    const QFuture<bool> closed = page.templateClosed();
    DialogFixture::waitFor(closed);
    settle();
    EXPECT_TRUE(closed.result());
    // The test stops here on a wrong count, because front() needs an element. The origin checked
    // next must be 1 although the record was opened with 2.
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.front()->editOrigin, 1);
    EXPECT_EQ(announced.front()->title, QStringLiteral("Shelf A"));
    EXPECT_FALSE(page.state().controller().hasSelection());
}

TEST_F(NewTemplateTabLogic, EditorFollowsTheRecordsSettingsAndBackgroundRule)
{
    struct Case {
        const char *name;
        QString colour;
        std::optional<QByteArray> bytes;
        QString background;
        QRgb expectedColour;
        std::optional<LvImageType> image;
    };
    const std::vector<Case> cases = {
        {"short colour text, no background", "abc", std::nullopt, "", 0xFFFFFFFF, std::nullopt},
        {"colour, bytes beat the address", "#FF336699", QByteArray("png"), "https://cdn.tagwell.com/a.svg", 0xFF336699,
         LvImageType::bytes},
        {"local file", "", std::nullopt, "/home/ann/back.png", 0xFFFFFFFF, LvImageType::file},
        {"svg address", "", std::nullopt, "https://cdn.tagwell.com/back.SVG?x=1", 0xFFFFFFFF, LvImageType::svgNetwork},
        {"picture address", "", std::nullopt, "https://cdn.tagwell.com/back.png", 0xFFFFFFFF, LvImageType::network},
    };
    for (const Case &c : cases) {
        TemplateBean bean = labelBean(QStringLiteral("Round"), 40, 40, 2, 1.5);
        bean.type = 1;
        bean.background_color = c.colour;
        bean.backgroundData = c.bytes;
        bean.background = c.background;
        // The fixture keeps each opened tab until its teardown, so the reference stays good after
        // this statement and the earlier tabs stay open meanwhile.
        const MivoraController &controller = open(bean).state().controller();
        // With no colour set the fallback is an invalid QColor, whose components read as black. A
        // missing colour therefore cannot pass for the white expected of an empty or too short
        // text.
        EXPECT_EQ(controller.backgroundColor.value_or(QColor()).rgba(), c.expectedColour) << c.name;
        // Whether there is an image at all is settled first and ends the test when wrong, since
        // the type is then read through the pointer.
        ASSERT_EQ(controller.backgroundImage != nullptr, c.image.has_value()) << c.name;
        if (c.image) {
            EXPECT_EQ(controller.backgroundImage->type, *c.image) << c.name;
        }
        EXPECT_TRUE(controller.circular) << c.name;
        EXPECT_EQ(controller.unitScale, 3.0) << c.name;
        EXPECT_EQ(controller.columnCount, 2) << c.name;
        EXPECT_EQ(controller.title, QStringLiteral("Round")) << c.name;
        EXPECT_TRUE(controller.nodes.isEmpty()) << c.name; // no document and no link: an empty label
    }
}

TEST_F(NewTemplateTabLogic, RecordsAndRowsHandedOverReplaceWhatTheTabShows)
{
    NewTemplatePage &page = open(storedLabel());
    ASSERT_EQ(page.state().buttonDelegate->logic, &page.logic());
    // Counts the calls to rebuild the page. The empty list and the foreign value must add nothing,
    // so the count is 1 after the rows and 2 after the edited record.
    int rebuilds = 0;
    QObject::connect(&page.logic(), &NewTemplateLogic::updateUI, [&] { ++rebuilds; });

    // Rows from the cloud document page; an empty list changes nothing, and neither ever marks the tab.
    page.logic().loadVariableStorages(ImportDataSourceBean{});
    EXPECT_FALSE(page.state().dataSourceBean);
    // Handed over as the main window sees a tab, where anything but an import's result is ignored.
    TemplateTabPage &tab = page;
    tab.loadVariableStorages(QStringLiteral("rows"));
    EXPECT_FALSE(page.state().dataSourceBean);
    tab.loadVariableStorages(QVariant::fromValue(twoRows(*storedLabel().editJsonString)));
    EXPECT_EQ(page.state().controller().variableStorages.size(), 2);
    EXPECT_TRUE(page.state().dataSourceBean);
    EXPECT_FALSE(page.state().dataSourceChanged);
    EXPECT_EQ(rebuilds, 1);

    // A record edited on the fill page replaces the tab's; a tab with rows loads its rows again.
    TemplateBean edited = storedLabel();
    edited.title = QStringLiteral("Shelf C");
    DialogFixture::waitFor(page.logic().onEdit(edited));
    EXPECT_EQ(page.templateBean().title, QStringLiteral("Shelf C"));
    EXPECT_EQ(page.state().controller().variableStorages.size(), 2);
    // The record handed over becomes the new baseline: both sides of the settings comparison hold
    // "Shelf C", so taking it over does not itself count as an unsaved change.
    EXPECT_EQ(page.state().oldData, page.state().newData);
    EXPECT_EQ(page.state().newData.value(QStringLiteral("title")), QStringLiteral("Shelf C"));
    EXPECT_EQ(rebuilds, 2);

    TemplateBean unbound = edited;
    page.logic().changeVars(unbound);
    EXPECT_EQ(unbound.customized, 0);
    EXPECT_EQ(unbound.variables, QString());
}

TEST_F(NewTemplateTabLogic, PrivateCloudTemplateFindsItsLocalRowAndTheUnitFollowsTheSetting)
{
    // The local row carries the cloud id that the records below are opened with. That shared id is
    // the only way from them to the row, as they bring no local id. A negative result would mean
    // that there is no row to find.
    const qint64 row = LocalTemplates::insert(QStringLiteral("/tmp/jar.tqz"), QStringLiteral("Jar"), 40, 30,
                                                   {.netId = QStringLiteral("cloud-jar")});
    ASSERT_GE(row, 0);
    struct Case {
        const char *name;
        const char *visibility;
        QString dbId;
    };
    const std::vector<Case> cases = {
        {"private, no local id", "PRIVATE", QString::number(row)},
        {"public", "PUBLIC", QString()},
    };
    for (const Case &c : cases) {
        TemplateBean bean = storedLabel();
        bean.id = QStringLiteral("cloud-jar");
        bean.visibility = QString::fromLatin1(c.visibility);
        EXPECT_EQ(open(bean).templateBean().db_id, c.dbId) << c.name;
    }

    // This is the tab of the last case, the public template. It follows the unit like any other.
    MivoraController &controller = pages.back()->state().controller();
    // The unit setting lies outside the tab, so the value found is put back at the end. The checks
    // in between are EXPECTs, which do not leave the test early and so cannot skip that.
    const UnitType before = CacheUtil::getUnit();
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    // The event carries no unit, so the tab has to read the setting again, which is why the
    // setting is written first. The way back to millimetres is announced only as a change of
    // language, which must have the same effect.
    eventBus().fire(UnitChangeEvent{});
    settle();
    EXPECT_EQ(controller.unit.type, MvUnitType::inch);
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
    eventBus().fire(LanguageChangeEvent{});
    settle();
    EXPECT_EQ(controller.unit.type, MvUnitType::mm);
    EXPECT_TRUE(CacheUtil::setUnit(before));
}

TEST_F(NewTemplateTabLogic, StoredCloudCopyGivesTheTabItsCloudIdOnlyForItsOwnRow)
{
    TemplateBean bean = storedLabel();
    bean.db_id = QStringLiteral("7");
    NewTemplatePage &page = open(bean);
    // Two stored copies are announced in turn, first one of another row and then one of the tab's
    // own row 7. Each is settled before the next is fired.
    for (const char *rowId : {"8", "7"}) {
        auto stored = std::make_shared<TemplateBean>(storedLabel());
        stored->db_id = QString::fromLatin1(rowId);
        stored->id = QStringLiteral("cloud-") + stored->db_id;
        eventBus().fire(TemplateUtilLocalRefreshEvent{stored});
        settle();
    }
    // The tab was opened without a cloud id, so this one can only have come from an event:
    // "cloud-" and the row id 7.
    EXPECT_EQ(page.templateBean().id, QStringLiteral("cloud-7"));
    EXPECT_EQ(page.templateBean().visibility, QStringLiteral("PRIVATE"));
}

// A label holding a large picture is read, and its picture decoded, on a worker behind the loading overlay:
// the tab is there at once, the UI thread's timer goes on firing, and the picture arrives decoded.
TEST_F(NewTemplateTabLogic, ALabelOfALargePictureIsReadOffTheUiThreadBehindTheOverlay)
{
    QImage noise(1400, 1400, QImage::Format_RGB32);
    // Noise hardly compresses, which keeps the PNG large, and the fixed seed gives the same
    // picture on every run. The arithmetic is unsigned, so it wraps at 32 bits by definition.
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u);
    }
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(noise.save(&buffer, "PNG"));
    // The ordered kind of JSON keeps the keys in the order of the stored document, so adding the
    // picture does not rearrange the rest.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(fixture(QStringLiteral("vevuzevido/two_colour_label.json")).toStdString());
    document["templates"].push_back({{"size", {{"width", 30.0}, {"height", 30.0}}}, {"offset", {{"x", 2.0}, {"y", 2.0}}},
                                     {"quarter_turns", nullptr}, {"label", "Photo"}, {"allow_resize", true},
                                     {"allow_move", true}, {"clip_behavior", "none"}, {"ratio_box", true}, {"lock", false},
                                     {"id", "photo"}, {"angle", 0.0}, {"version", "004"}, {"device", "windows"},
                                     {"code", "image"}, {"type", "binary"}, {"content", png.toBase64().toStdString()},
                                     {"fill", "full"}, {"effect_type", "original"}});
    TemplateBean bean = storedLabel();
    bean.editJsonString = QByteArray::fromStdString(document.dump());
    // Guards the test's own premise: below 1,048,576 bytes the label would be too small to show
    // whether reading it holds up the UI thread.
    ASSERT_GT(bean.editJsonString->size(), 1 << 20);

    const auto photo = [this]() -> std::shared_ptr<ImageNode> {
        for (const auto &node : pages.back()->logic().controller().nodes)
            if (node->key == QLatin1String("photo"))
                return std::dynamic_pointer_cast<ImageNode>(node);
        return nullptr;
    };
    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    // An interval of 0 fires whenever the event loop comes round, so the ticks counted before the
    // picture is there show that the loop kept turning. The check for a page comes first because
    // photo() looks at the last one, and the timer is started before any exists.
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks += !pages.empty() && !photo() ? 1 : 0; });
    tick.start();
    // The tab is built here by hand because open() settles before it returns, which would let the
    // load go on before the next two checks. Up to there the event loop has had no turn.
    pages.push_back(std::make_unique<NewTemplatePage>(appContext(), bean, std::nullopt, host.get()));
    EXPECT_FALSE(photo()) << "the label was read before the UI thread could answer";
    EXPECT_TRUE(overlays().isLoading());
    ASSERT_TRUE(::waitUntil([&] { return photo() != nullptr; }));
    tick.stop();
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(photo()->image().size(), QSize(1400, 1400));
    settle();
    EXPECT_FALSE(overlays().isLoading());

    // The label is held once: the record gave its text up, and the snapshot that tells unsaved changes
    // keeps the picture as its digest, yet still sees the picture change and change back.
    NewTemplatePage &page = *pages.back();
    ASSERT_TRUE(::waitUntil([&] { return page.state().preEditJson.has_value(); }));
    EXPECT_FALSE(page.state().templateBean.editJsonString);
    // The limit is 65,536 bytes, a sixteenth of the least size asserted for the document, so a
    // snapshot that still held the picture's text could not pass.
    EXPECT_LT(page.state().preEditJson->size(), 64 * 1024);
    EXPECT_FALSE(page.logic().needsSaving());
    const QByteArray picture = photo()->content;
    QByteArray other = picture;
    // Swaps one character for another base64 letter that is sure to differ. The length stays the
    // same, so only a look at the content itself can notice the change.
    other[1000] = other[1000] == 'A' ? 'B' : 'A';
    photo()->content = other;
    EXPECT_TRUE(page.logic().needsSaving());
    // The content is set straight on the node, with no editing step in between. The answer going
    // back to false shows that the label is compared as it stands and not by a mark that an edit
    // leaves behind.
    photo()->content = picture;
    EXPECT_FALSE(page.logic().needsSaving());
}
