// The open-template dialog: recent templates, the user's cloud templates, or a template document file.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class BNButton;
struct AppServices;
class EventBus;
class QStackedWidget;
class TemplateBean;

class TemplateOpenPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 890;
    static constexpr int kHeight = 580;
    static constexpr int kMenuWidth = 180;

    explicit TemplateOpenPage(EventBus &bus, QWidget *parent = nullptr);

    // Registers the dialog as the page of showTemplateOpenDialog.
    static void installPage(const AppServices &services);
    // The cloud tab's page, made when the tab is first shown; until one is set the tab is blank.
    static void setNetPageBuilder(std::function<QWidget *()> builder);

    // Selects a side-menu entry and shows its tab.
    void changePage(int index);
    // Picks a template document file and opens it.
    void onAdd();
    // Reads the file and registers it as a local template; none when it is no template document.
    static std::optional<TemplateBean> createTemplate(const QString &path);

    // Lays out an open dialog: white, kWidth x kHeight, the "generic_open" title bar over a row of the side
    // menu (a light grey column of kMenuWidth, returned for the dialog's entries) and `pages`.
    static QWidget *buildFrame(QWidget *dialog, QStackedWidget *pages);
    // One entry of that menu: selected on light blue with its title in the accent colour.
    static BNButton *menuButton(const QString &text, const QString &picture, bool selected, std::function<void()> onTap);
    // Puts `entries` at the top of a menu from buildFrame in place of `shown`; the old ones go later, since
    // one of them may have asked for this.
    static void replaceMenuEntries(QWidget *menu, QList<BNButton *> &shown, QList<BNButton *> entries);

    int currentIndex() const { return index_; }
    // The tab's page, or nullptr while it has not been shown yet.
    QWidget *tab(int index) const;
    BNButton *menuEntry(int index) const;

private:
    void buildMenu();

    EventBus &bus_;
    int index_ = 0;
    QStackedWidget *pages_;
    QWidget *tabs_[2] = {nullptr, nullptr};
    QWidget *menu_;
    QList<BNButton *> entries_;
};
