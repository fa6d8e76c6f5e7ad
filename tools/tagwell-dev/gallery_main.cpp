// Gallery pictures of the main window: the window with its home tab and a label tab, the home navigation
// in both layouts, the window buttons and the preview's information line.
#include "gallery.h"

#include "app/utils/app_services.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/settings.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "views/home/index/home_nav_bar.h"
#include "views/home/index/home_page.h"
#include "views/home/index/home_start_steps.h"
#include "views/main/main_logic.h"
#include "views/main/main_page.h"
#include "views/main/preview_template_title_bar.h"
#include "views/main/template_tab_page.h"
#include "views/main/title_bar_buttons.h"
#include "views/main/title_bar_maximize_restore_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace gallery_main {

// A label tab's page as the pictures need it: the title on white.
class SampleLabelPage : public TemplateTabPage {
public:
    // Keeps its own copy of the bean, so the reference from templateBean() stays valid as long as
    // the page does. The title is read once here, so a later change to the bean does not reach the
    // label.
    explicit SampleLabelPage(const TemplateBean &bean) : bean_(bean)
    {
        auto *layout = new QHBoxLayout(this);
        auto *text = new QLabel(bean.title);
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        setStyleSheet(QStringLiteral("background: white;"));
    }
    TemplateBean &templateBean() override { return bean_; }
    // This and the next two futures are finished before they are returned, so a caller that waits
    // for one goes on at once with true and nothing is saved.
    QFuture<bool> isOld() override { return QtFuture::makeReadyFuture(true); }
    QFuture<bool> onSave() override { return QtFuture::makeReadyFuture(true); }
    QFuture<bool> templateClosed() override { return QtFuture::makeReadyFuture(true); }

private:
    TemplateBean bean_;
};

// Switches the interface language for the pictures drawn inside, and back afterwards.
class ScopedLocale {
public:
    // before_ is filled in the initialiser list, ahead of the body's use(), so it holds the
    // language that was set earlier and the destructor can put it back.
    explicit ScopedLocale(const QString &code) : before_(AppSettings::language.get()) { use(code); }
    ~ScopedLocale() { use(before_); }

private:
    static void use(const QString &code)
    {
        // The new code is stored before the two refreshes: they take no argument and have to find
        // the language in shared state.
        SettingWrite::logged(AppSettings::language.set(code), "the language");
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
    }
    QString before_;
};

// Gives a new navigation bar with its first entry chosen. Build it while the wanted ScopedLocale
// is alive, since the language is taken from the shared setting and not passed in.
QWidget *navigation()
{
    HomeNavBarOptions options;
    options.index = 0;
    auto *nav = new HomeNavBar(options, AppServices::application().bus);
    return nav;
}

// Works on state the whole program shares: the page builders, the start steps, the language, the
// unread count, the token and the user. Each is put back or reset on the way, so a new picture
// that changes more of it needs its own clean-up before the next one is drawn.
void mainPictures(gallery_dev::Gallery &g)
{
    gallery_dev::useScratchFolders();
    HomeStartSteps::current() = HomeStartSteps::quiet();
    HomePage::install(AppServices::application());
    // Set before a tab is added, so label tabs get the plain sample page instead of a full editor.
    // The second argument is ignored.
    TemplateTabPage::setBuilder([](const TemplateBean &bean, const QVariant &) { return new SampleLabelPage(bean); });
    {
        ScopedLocale chosen(gallery_dev::galleryLocale());
        // Set before the window is built, so that it can show the count, and back to 0 before the
        // other windows are made.
        UserUtil::unreadNum = 3;
        auto *window = new MainPage(AppServices::application());
        TemplateBean shelf;
        shelf.title = QStringLiteral("Shelf tag 40x30");
        window->logic()->addTemplateTab(shelf);
        // Brings the home tab back in front of the label tab just added. The long-title window
        // leaves this call out, so its label stays in front.
        MainLogic::jumpToHomeTab();
        g.save(QStringLiteral("main_window"), window, QSize(1250, 700));
        UserUtil::unreadNum = 0;
        {
            // A label whose file name is longer than its tab, in front.
            auto *long_ = new MainPage(AppServices::application());
            TemplateBean named;
            named.title = QStringLiteral("Cold storage aisle 12 shelf labels, revised for the spring inventory 2027");
            long_->logic()->addTemplateTab(shelf);
            long_->logic()->addTemplateTab(named);
            g.save(QStringLiteral("main_window_long_title"), long_, QSize(1250, 700));
        }
        {
            // Signed in: the home's right bar with the account and its cloud.
            if (!Credentials::installed())
                Credentials::install(std::make_unique<MemoryCredentialStore>());
            // Read only after the check above has made sure that a credential store exists.
            const QString savedToken = CacheUtil::getToken();
            CacheUtil::setToken(QStringLiteral("gallery"));
            SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("80012345"); });
            SignedInUser::instance().change([](UserBean &user) { user.profile.nickname = QStringLiteral("Ada Baker"); });
            auto *signedIn = new MainPage(AppServices::application());
            MainLogic::jumpToHomeTab();
            g.save(QStringLiteral("main_window_signed_in"), signedIn, QSize(1250, 700));
            UserUtil::resetUser();
            // Goes last, so that the saved token stands whatever resetUser() has done to the
            // stored one.
            CacheUtil::setToken(savedToken);
        }

        g.save(QStringLiteral("home_nav_en_us"), navigation(), QSize(760, 620));
        auto *buttons = new QWidget;
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new TitleBarMenuButton);
        row->addWidget(new TitleBarMinimizeButton);
        // Maximize and restore are both put in the row, so one picture shows the two of them.
        row->addWidget(new TitleBarMaximizeButton);
        row->addWidget(new TitleBarRestoreButton);
        row->addWidget(new TitleBarCloseButton([] {}));
        buttons->setStyleSheet(QStringLiteral("background: #F2F3F5;"));
        g.save(QStringLiteral("title_bar_buttons"), buttons);
        g.save(QStringLiteral("preview_template_title_bar"),
               new PreviewTemplateTitleBar(QStringLiteral("A"), 3, 50, 30), QSize(420, PreviewTemplateTitleBar::kHeight));
    }
    {
        // The first ScopedLocale has ended with the block above, so this one starts from the
        // language that was set before the pictures and returns to it.
        ScopedLocale chinese(QStringLiteral("zh_CN"));
        g.save(QStringLiteral("home_nav_zh_cn"), navigation(), QSize(760, 620));
    }
    // Without this the picture functions that run later would still get the sample page for their
    // label tabs.
    TemplateTabPage::setBuilder({});
    MainHomePage::setBuilder({});
    HomeStartSteps::reset();
}

} // namespace gallery_main

TAGWELL_GALLERY_PICTURES(gallery_main::mainPictures);
