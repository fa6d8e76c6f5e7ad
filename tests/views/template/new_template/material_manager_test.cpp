// The material manager against the local API server: selection and its counter, deleting on the server's
// word only, and adding a picture as a black-on-transparent material shown right after the add tile.
#include "material_fixture.h"

#include "api_server/api_endpoints.h"
#include "app/utils/service_locator.h"
#include "views/template/new_template/material_manager/material_manager_dialog.h"

#include <QRegularExpression>

namespace {

// Opens the material manager for a signed-in user with three stored materials and drives it by
// clicks and by calls to its logic. SetUp shows the dialog with the add tile and m1 to m3, and
// keeps the future that carries its answer. Tests then compare the ids in the logic's state with
// the dialog's widgets, the requests the server received and the materials it stores. For adding,
// the fixture's picked and editorAnswer supply what the file picker and the image editor would
// return, so no user is needed.
class MaterialManager : public MaterialFixture {
protected:
    void SetUp() override
    {
        MaterialFixture::SetUp();
        signIn();
        // The add tile takes index 0, so members.at(1) to members.at(3) are m1 to m3 throughout
        // the tests.
        members = QList<IconBean>{addTile()} + storeMaterials({"m1", "m2", "m3"});
        closed = MaterialManagerDialog::show(ServiceLocator::instance(), members);
        // The dialog has to be on screen before top can find it.
        settle();
        dialog = top<MaterialManagerDialog>();
        // A fatal failure in SetUp makes the test framework skip the test's body, so the tests use
        // dialog without checking it again.
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        MaterialManagerDialog::dismiss({});
        settle();
        MaterialFixture::TearDown();
    }
    MaterialManagerLogic &logic() { return *dialog->logic(); }
    QStringList shown() { return ids(logic().state().materials); }

    QList<IconBean> members;
    QFuture<std::optional<QList<IconBean>>> closed;
    // Turns null when the closed dialog is destroyed.
    QPointer<MaterialManagerDialog> dialog;
};

TEST_F(MaterialManager, AllLinkSelectsEveryMaterialAndTheCheckButtonClearsThem)
{
    EXPECT_EQ(dialog->size(), QSize(740, 600));
    // Four tiles for three materials: the add tile is drawn with them, but the counts in the link
    // and the counter leave it out.
    EXPECT_EQ(dialog->tiles().size(), 4);
    ASSERT_NE(dialog->allLink(), nullptr);
    EXPECT_EQ(dialog->allLink()->options().text, en("generic_all") + QStringLiteral(" (3)"));
    EXPECT_EQ(dialog->deleteButton(), nullptr) << "nothing to delete while nothing is chosen";

    click(dialog->allLink());
    EXPECT_EQ(logic().state().selectedIds, QStringList({"m1", "m2", "m3"}));
    EXPECT_EQ(dialog->counterText(), QStringLiteral("Selected: 3 of 3"));
    ASSERT_NE(dialog->deleteButton(), nullptr);

    // With everything chosen the check button clears the choice; with only some chosen, as further
    // down, it completes it.
    click(dialog->checkButton());
    EXPECT_TRUE(logic().state().selectedIds.isEmpty());
    ASSERT_NE(dialog->allLink(), nullptr);
    EXPECT_EQ(dialog->allLink()->options().text, en("generic_all") + QStringLiteral(" (3)"));

    // A tile's click chooses it and a second click lets it go; the add tile is never chosen.
    click(dialog->tiles().at(2));
    EXPECT_EQ(logic().state().selectedIds, QStringList({"m2"}));
    EXPECT_EQ(dialog->counterText(), QStringLiteral("Selected: 1 of 3"));
    click(dialog->checkButton());
    // The ids stay in the order of choosing: m2 was there first, and m1 and m3 are appended after
    // it.
    EXPECT_EQ(logic().state().selectedIds, QStringList({"m2", "m1", "m3"})) << "some chosen: the check chooses all";
    click(dialog->tiles().at(2));
    EXPECT_EQ(logic().state().selectedIds, QStringList({"m1", "m3"}));
}

// The cases share one dialog and run in order. The refusals come first because the last case
// really deletes m1 and m3, after which the earlier expectations could not hold.
TEST_F(MaterialManager, DeleteSendsTheChosenIdsAndRemovesThemOnlyWhenTheServerSaysTrue)
{
    struct Case {
        const char *name;
        std::function<void()> script;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"data false", [this] { server.route("POST", "/api/v1/artifacts/remove", [](ApiServer &, const ApiRequest &) {
                                    // The reply itself succeeds and only its data says no, so
                                    // checking for an error alone would wrongly remove the tiles.
                                    return ApiReply::ok(false);
                                }); },
         false},
        {"data a text", [this] { server.route("POST", "/api/v1/artifacts/remove", [](ApiServer &, const ApiRequest &) {
                                     // The text "true" is not the boolean true and must not count
                                     // as consent.
                                     return ApiReply::ok("true");
                                 }); },
         false},
        {"server error",
         [this] { server.script("/api/v1/artifacts/remove", {0, 5, "BUSY", "busy", 0, false}); },
         false},
        {"real endpoint", [this] {
             // The earlier cases replaced the route and scripted an error, so both are undone
             // before the real deletion can run.
             server.clearScript("/api/v1/artifacts/remove");
             registerArtifactEndpoints(server);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        // Cleared for each case, so that the size check below counts this case's request alone.
        server.clearRequests();
        toasts.clear();
        logic().onAddSelection(members.at(1));
        logic().onAddSelection(members.at(3));
        deleteChosen(logic());
        const auto posted = server.requests("/api/v1/artifacts/remove");
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(Json::parse(posted.at(0).body.toStdString()), Json({{"ids", {"m1", "m3"}}}));
        if (c.removed) {
            EXPECT_EQ(shown(), QStringList({"-101", "m2"}));
            EXPECT_TRUE(logic().state().selectedIds.isEmpty());
            EXPECT_TRUE(toasts.contains(en("success_delete")));
            // The server's own store is checked too, since the shown list could shrink without
            // anything being deleted.
            EXPECT_EQ(storedIds(), QStringList({"m2"}));
        } else {
            EXPECT_EQ(shown(), QStringList({"-101", "m1", "m2", "m3"}));
            EXPECT_EQ(logic().state().selectedIds, QStringList({"m1", "m3"}));
            EXPECT_FALSE(toasts.contains(en("success_delete")));
            // A refusal leaves two of three chosen. The first call chooses all three and the
            // second clears them, so the next case starts with nothing chosen; otherwise its
            // onAddSelection calls would let m1 and m3 go.
            logic().onAllSelection();
            logic().onAllSelection();
        }
    }
}

TEST_F(MaterialManager, DeleteAnsweredNoSendsNothing)
{
    logic().onAddSelection(members.at(2));
    // The other tests rely on deleteChosen confirming the question by default; here it is answered
    // no.
    deleteChosen(logic(), BNDialogButtonType::negative);
    EXPECT_TRUE(server.requests("/api/v1/artifacts/remove").isEmpty());
    EXPECT_EQ(shown(), QStringList({"-101", "m1", "m2", "m3"}));
}

TEST_F(MaterialManager, AnAddedPictureBecomesABlackOnTransparentMaterialSecondInTheGrid)
{
    // The two pictures differ in shape to show which one is uploaded: 640 x 480 would shrink to
    // 300 x 225, while the editor's 600 x 200 gives the 300 x 100 expected below.
    picked = ramp(640, 480);
    editorAnswer = ramp(600, 200);
    waitFor(logic().onAddMaterial());
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).type, ImageEditBean::kRectangle);
    // No fixed ratio is passed, so the user may crop to any rectangle.
    EXPECT_FALSE(edited.at(0).aspectRatio.has_value());
    EXPECT_EQ(edited.at(0).data, *picked);

    const auto registered = server.requests("/api/v1/artifacts/modify");
    ASSERT_EQ(registered.size(), 1);
    const Json body = Json::parse(registered.at(0).body.toStdString());
    EXPECT_EQ(body.at("type"), "USER_MATERIAL");
    const QString name = QString::fromStdString(body.at("name").get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{13}\\.png$")).match(name).hasMatch()) << name.toStdString();
    const QString link = QString::fromStdString(body.at("link").get<std::string>());
    // The registered link must point to an object stored under the registered name.
    EXPECT_TRUE(link.endsWith(QLatin1Char('/') + name)) << link.toStdString();

    // What was uploaded: within 300 x 300 with the ratio kept, and only black or transparent pixels, the
    // dark part of the ramp (below 100 / 255) black.
    const QImage uploaded = QImage::fromData(servedObject(server, link)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(uploaded.isNull());
    EXPECT_EQ(uploaded.size(), QSize(300, 100));
    int black = 0;
    for (int y = 0; y < uploaded.height(); ++y) {
        for (int x = 0; x < uploaded.width(); ++x) {
            const QRgb pixel = uploaded.pixel(x, y);
            // The margin of 16 allows pixels that are nearly transparent or nearly black; anything
            // between fails at once with its position.
            ASSERT_TRUE(qAlpha(pixel) < 16 || qGray(pixel) < 16) << x << "," << y;
            black += qAlpha(pixel) >= 16 && qGray(pixel) < 16;
        }
    }
    // The ramp darkens towards the left, and 100 / 255 of its width is about 39 percent, some
    // 11,800 of 30,000 pixels. The bounds of 9,000 and 15,000 leave room for scaling and rounding.
    EXPECT_GT(black, 300 * 100 * 30 / 100);
    EXPECT_LT(black, 300 * 100 * 50 / 100);
    // One pixel near each end fixes the direction: dark becomes opaque, light becomes transparent.
    // An inverted picture could get past the count but not past this.
    EXPECT_EQ(qAlpha(uploaded.pixel(5, 50)), 255);
    EXPECT_LT(qAlpha(uploaded.pixel(295, 50)), 16);

    const QStringList now = shown();
    ASSERT_EQ(now.size(), 5);
    EXPECT_EQ(now.at(0), "-101");
    EXPECT_EQ(now.mid(2), QStringList({"m1", "m2", "m3"}));
    // The new id is not known beforehand, so it is compared with the first one in the server's
    // store.
    EXPECT_EQ(now.at(1), storedIds().at(0));
    EXPECT_EQ(logic().state().materials.at(1).icon, link);
    EXPECT_EQ(dialog->tiles().size(), 5);
    EXPECT_TRUE(toasts.contains(en("dialog_material_add_success")));
}

TEST_F(MaterialManager, AFailingAddStepAddsNothingAndShowsNoSuccess)
{
    struct Case {
        const char *name;
        // No value here or in edited means that the user left that step without a picture; a null
        // failingPath leaves the server answering normally.
        std::optional<QByteArray> picked;
        std::optional<QByteArray> edited;
        const char *failingPath;
    };
    // The cases follow the order of the steps, so each one gets a step further than the one
    // before.
    const std::vector<Case> cases = {
        {"picker cancelled", std::nullopt, ramp(20, 20), nullptr},
        {"editor closed", ramp(20, 20), std::nullopt, nullptr},
        {"edited bytes are no picture", ramp(20, 20), QByteArray("not a picture"), nullptr},
        {"no upload ticket", ramp(20, 20), ramp(20, 20), "/api/v1/oss/presigned"},
        {"registration refused", ramp(20, 20), ramp(20, 20), "/api/v1/artifacts/modify"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        picked = c.picked;
        editorAnswer = c.edited;
        if (c.failingPath)
            server.script(c.failingPath, {0, 7, "FAILED", "failed", 0, false});
        // The whole attempt ends before the script is cleared, so the scripted failure touches
        // this case alone.
        waitFor(logic().onAddMaterial());
        if (c.failingPath)
            server.clearScript(c.failingPath);
        // The dialog is the same for all cases, so an entry wrongly added by one would also show
        // in the next.
        EXPECT_EQ(shown(), QStringList({"-101", "m1", "m2", "m3"}));
        EXPECT_EQ(storedIds(), QStringList({"m1", "m2", "m3"}));
        EXPECT_FALSE(toasts.contains(en("dialog_material_add_success")));
    }
}

TEST_F(MaterialManager, ClosingGivesTheListWithTheAddTile)
{
    logic().onAddSelection(members.at(1));
    deleteChosen(logic());
    dialog->logic()->onCloseDialog();
    // This is the future from SetUp, which finishes when the dialog closes.
    waitFor(closed);
    // Closing through the logic must give a value; an empty optional is what dismiss({}) passes.
    ASSERT_TRUE(closed.result().has_value());
    EXPECT_EQ(ids(*closed.result()), QStringList({"-101", "m2", "m3"}));
}

} // namespace
