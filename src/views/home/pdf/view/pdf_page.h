// The home pane "print_pdf": the title bar with its reset button, the drop zone while no page is loaded,
// else the page panel (tools, the label box with the water mark, delete and zoom) over the thumbnail strip,
// and the settings panel on the right. Every action goes to the page controller, which the pane owns for
// its whole life, so a loaded document survives visits to other panes.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/event_bus.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class PdfContentBottomMenu;
class PdfContentHeader;
class PdfContentTopMenu;
class PdfEmpty;
class PdfImages;
class PdfPageUtil;
class QVBoxLayout;
class TemplateNavBar;

class PdfPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRightBarWidth = 280;
    static constexpr int kWorkLeft = 20;
    static constexpr int kWorkRight = 15;

    explicit PdfPage(const std::optional<TemplateBean> &templateBean = std::nullopt, QWidget *parent = nullptr);
    ~PdfPage() override;

    // Installs the pane's builder with the home navigation.
    static void install();

    // The window's height and the home centre's width that size the page panel and the label box; a pane
    // shown on its own (the gallery, tests) is its own centre.
    double windowHeight() const;
    double homeCenterWidth() const;

    PdfPageUtil *util() const { return m_util; }
    TemplateNavBar *navBar() const { return m_nav; }
    // Null while pages are shown.
    PdfEmpty *emptyZone() const { return m_empty; }
    // Null while no page is loaded.
    QWidget *pagePanel() const { return m_panel; }
    PdfContentTopMenu *topMenu() const { return m_topMenu; }
    PdfContentHeader *header() const { return m_header; }
    PdfContentBottomMenu *bottomMenu() const { return m_bottomMenu; }
    PdfImages *images() const { return m_images; }
    QWidget *workArea() const { return m_work; }
    QWidget *rightBarSlot() const { return m_rightSlot; }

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

    PdfPageUtil *m_util;
    EventSubscription m_subscription;
    bool m_dirty = true;
    TemplateNavBar *m_nav;
    QWidget *m_work;
    QVBoxLayout *m_workColumn;
    QPointer<PdfEmpty> m_empty;
    QPointer<QWidget> m_panel;
    QVBoxLayout *m_panelColumn = nullptr;
    QPointer<PdfContentTopMenu> m_topMenu;
    QPointer<PdfContentHeader> m_header;
    QPointer<PdfContentBottomMenu> m_bottomMenu;
    QPointer<PdfImages> m_images;
    QWidget *m_rightSlot;
};
