// The main window on a shown host, with label pages that answer as the test says, English texts and a
// fake clock.
#pragma once

#include "views/dialog/dialog_fixture.h"

#include "app/app_test_env.h"
#include "app/utils/app_services.h"
#include "app/utils/service_locator.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/app_channel.h"
#include "views/main/main_logic.h"
#include "views/main/main_page.h"
#include "views/main/template_tab_page.h"

#include <QFutureWatcher>

// A label page whose editor answers from its fields and writes what it was asked into a shared log.
class FakeTemplatePage : public TemplateTabPage {
public:
    FakeTemplatePage(const TemplateBean &bean, QStringList *log) : bean(bean), log(log) {}

    TemplateBean &templateBean() override { return bean; }
    QFuture<bool> isOld() override
    {
        *log << QStringLiteral("isOld ") + bean.title;
        return QtFuture::makeReadyFuture(old);
    }
    QFuture<bool> onSave() override
    {
        *log << QStringLiteral("save ") + bean.title;
        if (saveWorks)
            old = true;
        return QtFuture::makeReadyFuture(saveWorks);
    }
    QFuture<bool> templateClosed() override
    {
        *log << QStringLiteral("closed? ") + bean.title;
        return QtFuture::makeReadyFuture(mayClose);
    }

    TemplateBean bean;
    QStringList *log;
    bool old = true;
    bool saveWorks = true;
    bool mayClose = true;
};

class MainFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        app_test::openStores<MainFixture>();
        DialogFixture::SetUp();
        TemplateTabPage::setBuilder([this](const TemplateBean &bean, const QVariant &) {
            return new FakeTemplatePage(bean, &log);
        });
        AppChannel::setCloseWindow([this] { ++windowCloses; });
        AppChannel::setStopServer([this] {
            ++serverStops;
            return QtFuture::makeReadyFuture(std::optional<QString>());
        });
    }
    void TearDown() override
    {
        delete page.data();
        TemplateTabPage::setBuilder({});
        AppChannel::setCloseWindow({});
        AppChannel::setStopServer({});
        dialogPages().templateCustom = {};
        DialogFixture::TearDown();
    }

    MainLogic *openWindow()
    {
        page = new MainPage(AppServices::application(), host.get());
        page->resize(host->size());
        page->show();
        settle();
        return page->logic();
    }
    static TemplateBean label(const QString &title)
    {
        TemplateBean bean;
        bean.title = title;
        return bean;
    }
    // Opens labels in new tabs; the pages in the order given.
    QList<FakeTemplatePage *> openLabels(const QStringList &titles)
    {
        QList<FakeTemplatePage *> pages;
        for (const QString &title : titles) {
            page->logic()->addTemplateTab(label(title));
            pages << fake(int(page->logic()->state.pages.size()) - 1);
        }
        settle();
        return pages;
    }
    FakeTemplatePage *fake(int index) const { return dynamic_cast<FakeTemplatePage *>(page->logic()->templatePage(index)); }
    QStringList tabTitles() const
    {
        QStringList titles;
        for (TemplateTabPage *open : MainLogic::getAllTemplates())
            titles << open->templateBean().title;
        return titles;
    }
    int selected() const { return page->logic()->state.index; }
    QString selectedTitle() const
    {
        TemplateTabPage *open = page->logic()->templatePage(selected());
        return open ? open->templateBean().title : QStringLiteral("home");
    }

    // The alert on top: its title, or empty when none shows.
    BNAlertDialog *alert() { return top<BNAlertDialog>(); }
    void press(BNDialogButtonType button)
    {
        BNAlertDialog *shown = alert();
        ASSERT_NE(shown, nullptr);
        BNDialogActionBar *bar = shown->actionBar();
        click(button == BNDialogButtonType::negative    ? bar->negativeButton()
              : button == BNDialogButtonType::positive2 ? bar->positiveButton2()
                                                        : bar->positiveButton());
    }
    void wait(int ms)
    {
        clock->advance(ms);
        settle();
    }

    QPointer<MainPage> page;
    QStringList log;
    int windowCloses = 0;
    int serverStops = 0;
};
