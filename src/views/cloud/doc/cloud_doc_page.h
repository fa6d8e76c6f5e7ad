// One cloud document list of the cloud page: where it sits with its upload, add and delete buttons, the
// documents, and the tick-all box with the page bar.
#pragma once

#include "views/cloud/config/cloud_arg.h"

#include <QWidget>

class CloudBottomMenu;
class CloudDocListPage;
class CloudDocUtil;
class CloudTopMenu;
class EventBus;
class QVBoxLayout;

class CloudDocPage : public QWidget {
    Q_OBJECT
public:
    CloudDocPage(EventBus &bus, const CloudArg &arg, QWidget *parent = nullptr);
    ~CloudDocPage() override;

    // Plugs the six document lists into the cloud page's navigation and the more-menu's "Open", all talking
    // on bus.
    static void install(EventBus &bus);

    CloudDocUtil *util() const { return util_; }
    CloudTopMenu *topMenu() const { return top_; }
    CloudDocListPage *listPage() const { return list_; }
    CloudBottomMenu *bottomMenu() const { return bottom_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    CloudArg arg_;
    CloudDocUtil *util_;
    QVBoxLayout *column_;
    CloudTopMenu *top_ = nullptr;
    CloudDocListPage *list_;
    CloudBottomMenu *bottom_ = nullptr;
};
