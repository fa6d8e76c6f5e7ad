// The home pane "print_pdf": the title bar with its reset button, the drop zone while no page is loaded,
// else the page panel (tools, the label box with the water mark, delete and zoom) over the thumbnail strip,
// and the settings panel on the right. Every action goes to the page controller, which the pane owns for
// its whole life, so a loaded document survives visits to other panes.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class PdfContentBottomMenu;
class PdfContentHeader;
class PdfContentTopMenu;
class PdfEmpty;
class PdfImages;
class PdfPageUtil;
class PdfRightBar;
class QVBoxLayout;
class TemplateNavBar;

class PdfPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRightBarWidth = 280;
    static constexpr int kWorkLeft = 20;
    static constexpr int kWorkRight = 15;

    // The page and its controller talk on bus.
    explicit PdfPage(EventBus &bus, const std::optional<TemplateBean> &templateBean = std::nullopt,
                     QWidget *parent = nullptr);
    ~PdfPage() override;

    // Installs the pane's builder with the home navigation.
    static void install(EventBus &bus);

    // The window's height and the home centre's width that size the page panel and the label box; a pane
    // shown on its own (the gallery, tests) is its own centre.
    double windowHeight() const;
    double homeCenterWidth() const;

    PdfPageUtil *util() const { return util_.get(); }
    TemplateNavBar *navBar() const { return nav_; }
    // Null while pages are shown.
    PdfEmpty *emptyZone() const;
    // Null while no page is loaded.
    QWidget *pagePanel() const;
    PdfContentTopMenu *topMenu() const;
    PdfContentHeader *header() const;
    PdfContentBottomMenu *bottomMenu() const;
    PdfImages *images() const;
    QWidget *workArea() const { return work_; }
    // Made at the first build the pane gets once shown.
    PdfRightBar *rightBar() const { return rightBar_; }

    // Builds the pane from the controller again; a hidden pane waits until it is shown.
    void rebuild();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onEvent(const BusMessage &message);
    void showEmpty();
    void showPages();
    void rebuildRightBar();

    std::unique_ptr<PdfPageUtil> util_;
    EventSubscription subscription_;
    bool dirty_ = true;
    TemplateNavBar *nav_;
    QWidget *work_;
    QVBoxLayout *workColumn_;
    QPointer<PdfEmpty> empty_;
    QPointer<QWidget> panel_;
    QVBoxLayout *panelColumn_ = nullptr;
    QPointer<PdfContentTopMenu> topMenu_;
    QPointer<PdfContentHeader> header_;
    QPointer<PdfContentBottomMenu> bottomMenu_;
    QPointer<PdfImages> images_;
    class QHBoxLayout *rowLayout_;
    PdfRightBar *rightBar_ = nullptr;
};
