// The editor tab's page: its tag and registration, the main window's builder, the shared clipboard and the
// tip for documents made by the mobile apps.
#include "new_template_fixture.h"
#include "support/screen_context.h"

#include "app/utils/app_services.h"
#include "app/utils/current_printer.h"
#include "app/utils/service_locator.h"
#include "app/utils/template_helper.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_title_bar.h"
#include "vevuzevido/views/tabs/vevuzevido.h"
#include "views/dialog/data_source_choice.h"
#include "views/preview/preview_cells.h"

#include "support/wait_until.h"

#include <QLabel>

#include <nlohmann/json.hpp>

using NewTemplateTabPage = NewTemplateFixture;

// The locator finds a tab's logic by tagKey alone, so two tabs opened back to back must still
// differ in it: with one shared key, the lookups below could not return both logics.
TEST_F(NewTemplateTabPage, TabsOpenedInOneMillisecondGetTheirOwnTagsAndLeaveTheLocatorWithTheirView)
{
    NewTemplatePage &first = open(storedLabel());
    NewTemplatePage &second = open(storedLabel());
    EXPECT_NE(first.tagKey, second.tagKey);
    EXPECT_EQ(NewTemplateLogic::of(ServiceLocator::instance(), first.tagKey), &first.logic());
    EXPECT_EQ(NewTemplateLogic::of(ServiceLocator::instance(), second.tagKey), &second.logic());
    // The logic works on the page's own state object, not a copy, so a change made through either
    // is seen by both.
    EXPECT_EQ(&second.logic().state(), &second.state());
    ASSERT_NE(second.editor(), nullptr);
    EXPECT_EQ(second.editor()->controller(), &second.state().controller());

    // Copied because the erase destroys the page that holds the key. `first` dangles from there
    // on, while `second` stays valid: the list holds pointers, and the pages themselves do not
    // move.
    const QString tag = first.tagKey;
    pages.erase(pages.begin());
    EXPECT_EQ(NewTemplateLogic::of(ServiceLocator::instance(), tag), nullptr);
    EXPECT_NE(NewTemplateLogic::of(ServiceLocator::instance(), second.tagKey), nullptr);
}

// A tab handed a locator of its own is found there, and only there, under its tag, and a second tab of that
// locator takes another tag.
TEST_F(NewTemplateTabPage, ATabIsFoundInTheLocatorItWasHanded)
{
    ServiceLocator own;
    const AppServices app = AppServices::application();
    const ScreenContext base = appContext();
    // The other four services stay the application's; the locator alone is swapped, so a lookup
    // that strays to the global one shows up below.
    const ScreenContext context{{app.user, app.printer, app.catalogues, app.bus, own}, base.settings, base.overlay};
    pages.push_back(std::make_unique<NewTemplatePage>(context, storedLabel(), std::nullopt, host.get()));
    pages.push_back(std::make_unique<NewTemplatePage>(context, storedLabel(), std::nullopt, host.get()));
    settle();
    NewTemplatePage &first = *pages[0];
    NewTemplatePage &second = *pages[1];
    EXPECT_NE(first.tagKey, second.tagKey);
    EXPECT_EQ(NewTemplateLogic::of(own, first.tagKey), &first.logic());
    EXPECT_EQ(NewTemplateLogic::of(own, second.tagKey), &second.logic());
    EXPECT_EQ(NewTemplateLogic::of(ServiceLocator::instance(), first.tagKey), nullptr);
    // The fixture's list outlives the local `own`, and closing a page takes its logic out of its
    // locator, so the pages have to go while `own` still exists.
    pages.clear();
    EXPECT_EQ(NewTemplateLogic::of(own, second.tagKey), nullptr);
}

// The main window knows just TemplateTabPage::create(); installPage() sets the builder behind it,
// and the casts below prove that this builder made the tabs.
TEST_F(NewTemplateTabPage, MainWindowOpensLabelsInEditorTabsThatShareOneClipboard)
{
    NewTemplatePage::installPage(appContext());
    std::unique_ptr<TemplateTabPage> made(TemplateTabPage::create(storedLabel()));
    // Bound rows travel to the tab through the window's opaque value.
    ImportDataSourceBean rows;
    // The rows are the label's own storage, read back from its document, which gives the single
    // storage counted below.
    rows.storages << LabelTemplateStorage::read(*storedLabel().editJsonString).storage;
    std::unique_ptr<TemplateTabPage> bound(TemplateTabPage::create(storedLabel(), QVariant::fromValue(rows)));
    // The builder is static. It is emptied before the first assertion that could end the test, so
    // later tests do not inherit it.
    TemplateTabPage::setBuilder({});
    auto *page = qobject_cast<NewTemplatePage *>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->templateBean().title, QStringLiteral("Shelf A"));
    EXPECT_FALSE(page->state().controller().nodes.isEmpty());
    // The same label opened without rows starts unchanged; rows handed over at creation count as a
    // change to save.
    EXPECT_FALSE(page->state().dataSourceChanged);
    auto *boundPage = qobject_cast<NewTemplatePage *>(bound.get());
    ASSERT_NE(boundPage, nullptr);
    EXPECT_TRUE(boundPage->state().dataSourceChanged);
    EXPECT_EQ(boundPage->state().controller().variableStorages.size(), 1);

    NewTemplatePage &other = open(storedLabel());
    // Both tabs are compared with the one TemplateHelper::copyNodes(), from which their equality
    // to each other follows.
    EXPECT_EQ(page->state().controller().copyNodes, TemplateHelper::copyNodes());
    EXPECT_EQ(other.state().controller().copyNodes, TemplateHelper::copyNodes());
}

TEST_F(NewTemplateTabPage, TheBottomBarShowsTheCurrentPrinterAndFollowsTheEditor)
{
    // isVisibleTo() asks whether the content would show if the page did, so the result does not
    // depend on the page being on screen.
    const auto shownName = [](QWidget &page) {
        QStringList texts;
        for (const auto *content : page.findChildren<PreviewPrinterContent *>())
            if (content->isVisibleTo(&page)) // a replaced bar button lingers hidden until deleted
                for (const QLabel *label : content->findChildren<QLabel *>())
                    texts << label->text();
        return texts.join(QString());
    };
    // The current printer is shared by the whole process: it is emptied here to get the
    // unconnected text, and again at the end for the tests that follow.
    CurrentPrinter::instance().set(DeviceBean());
    NewTemplatePage &page = open(storedLabel());
    page.resize(1250, 700);
    page.show(); // a hidden editor rebuilds only when it shows again
    EXPECT_EQ(shownName(page), "Device not connected");

    // A printer chosen since: the next rebuild of the editor shows it.
    CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Office Label Printer"), QStringLiteral("Office Label Printer")));
    page.state().controller().notifyListeners();
    // The result of the wait is not checked; the comparison after it fails on a timeout and prints
    // the text that was shown instead.
    waitUntil([&] { return shownName(page) == "Office Label Printer"; });
    EXPECT_EQ(shownName(page), "Office Label Printer");
    CurrentPrinter::instance().set(DeviceBean());
}

TEST(NewTemplateTabDataSource, RelationModesHaveTheirQualifiedNames)
{
    EXPECT_EQ(importDataRelationModeName(ImportDataRelationMode::transform), "ImportDataRelationMode.transform");
    EXPECT_EQ(importDataRelationModeName(ImportDataRelationMode::variable), "ImportDataRelationMode.variable");
    EXPECT_EQ(importDataRelationModeName(ImportDataRelationMode::breakLink), "ImportDataRelationMode.breakLink");
}

TEST_F(NewTemplateTabPage, DocumentFromTheMobileAppsOpensWithItsOneButtonTip)
{
    auto document = nlohmann::ordered_json::parse(storedLabel().editJsonString->toStdString());
    // Both members go on the first element alone; the rest of the stored label stays as it was.
    document["templates"][0]["device"] = "android";
    document["templates"][0]["quarter_turns"] = 1;
    TemplateBean bean = storedLabel();
    bean.editJsonString = QByteArray::fromStdString(document.dump());
    NewTemplatePage &page = open(bean);

    auto *alert = top<BNAlertDialog>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleBar()->title(), en("generic_tip"));
    // A negative button that is missing and one that is merely hidden both count as a one-button
    // tip.
    EXPECT_FALSE(alert->actionBar()->negativeButton() && alert->actionBar()->negativeButton()->isVisible());
    click(alert->actionBar()->positiveButton());
    EXPECT_EQ(top<BNAlertDialog>(), nullptr);
    EXPECT_FALSE(page.state().controller().nodes.isEmpty());
}
