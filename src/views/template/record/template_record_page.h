// The print history, the home pane "print_records": the search bar, the bar of checks and dates, the
// records in a grid or list, and the page bar.
#pragma once

#include "views/template/record/template_record_util.h"

#include <QWidget>

class EventBus;
class OverlayManager;
class SceneNavBar;
struct ScreenContext;
class TemplateListBody;
class TemplateRecordTopBar;
struct TemplateCheckCellArgs;

class TemplateRecordPage : public QWidget {
    Q_OBJECT
public:
    TemplateRecordPage(EventBus &bus, OverlayManager &overlay, QWidget *parent = nullptr);

    // Makes the page the home pane of the print records; the pane keeps the page it built.
    static void installPage(const ScreenContext &context);

    TemplateRecordUtil &util() { return util_; }
    SceneNavBar *navBar() const { return nav_; }
    TemplateRecordTopBar *topBar() const { return top_; }
    TemplateListBody *body() const { return body_; }

    // Brings the view up to the controller's state; the controller calls it after each change.
    void rebuild();

protected:
    void changeEvent(QEvent *event) override;

private:
    TemplateCheckCellArgs cellArgs(int row);

    TemplateRecordUtil util_;
    SceneNavBar *nav_;
    TemplateRecordTopBar *top_;
    TemplateListBody *body_;
};
