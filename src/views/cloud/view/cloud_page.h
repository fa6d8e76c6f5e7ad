// The cloud home pane: the search bar over the navigation of the user's cloud lists, or over the sign-in
// prompt while nobody is signed in, and a document's detail view laid over all of it while one is open.
#pragma once

#include "app/utils/event_bus.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CloudNavBar;
class CloudSearchUtil;
class DocBean;
class QVBoxLayout;
class SceneEmptyLoginPage;
class SceneNavBar;

class CloudPage : public QWidget {
    Q_OBJECT
public:
    // The view laid over the page for an open document; it closes itself by firing CloudDocDetailCloseEvent.
    using DetailBuilder = std::function<QWidget *(const DocBean &doc)>;

    // navIndex: the list to start on (none: the templates). The page and its lists talk on bus.
    explicit CloudPage(EventBus &bus, std::optional<int> navIndex = std::nullopt, QWidget *parent = nullptr);
    ~CloudPage() override;

    // Makes this page the home pane of the cloud, with the template list in it.
    static void install(EventBus &bus);
    static void setDetailBuilder(DetailBuilder builder);

    CloudSearchUtil *searchUtil() const { return search_; }
    SceneNavBar *searchBar() const { return bar_; }
    CloudNavBar *navBar() const { return nav_; }
    // The sign-in prompt, or nullptr while it is not shown.
    SceneEmptyLoginPage *loginPage() const;
    const std::shared_ptr<const DocBean> &detailDoc() const { return detailDoc_; }
    // The open document's view, or nullptr.
    QWidget *detailView() const { return detail_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void onEvent(const BusMessage &message);

    CloudSearchUtil *search_;
    EventSubscription subscription_;
    std::shared_ptr<const DocBean> detailDoc_;
    QVBoxLayout *column_;
    SceneNavBar *bar_;
    CloudNavBar *nav_ = nullptr;
    SceneEmptyLoginPage *login_ = nullptr;
    QWidget *detail_ = nullptr;
    std::shared_ptr<const DocBean> detailShown_; // the document detail_ was built for
};
