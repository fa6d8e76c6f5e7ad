// The cloud page's template list: where it sits and the delete button, the tiles or rows (or the empty
// view), and the tick-all box with the page bar.
#pragma once

#include <QWidget>

class CloudBottomMenu;
class CloudTemplateUtil;
class CloudTopMenu;
class EventBus;
class TemplateListBody;
class QVBoxLayout;
struct TemplateCellArgs;

class CloudTemplatePage : public QWidget {
    Q_OBJECT
public:
    CloudTemplatePage(EventBus &bus, const QString &keyword, bool isGrid, QWidget *parent = nullptr);
    ~CloudTemplatePage() override;

    CloudTemplateUtil *util() const { return util_; }
    CloudTopMenu *topMenu() const { return top_; }
    TemplateListBody *body() const { return body_; }
    CloudBottomMenu *bottomMenu() const { return bottom_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    TemplateCellArgs cellArgs(int row) const;

    CloudTemplateUtil *util_;
    QVBoxLayout *column_;
    CloudTopMenu *top_ = nullptr;
    TemplateListBody *body_;
    CloudBottomMenu *bottom_ = nullptr;
};
