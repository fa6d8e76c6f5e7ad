// The cloud page's template list: where it sits and the delete button, the tiles or rows (or the empty
// view), and the tick-all box with the page bar.
#pragma once

#include <QWidget>

class CloudBottomMenu;
class CloudTemplateUtil;
class CloudTopMenu;
class TemplateListBody;
class QVBoxLayout;
struct TemplateCellArgs;

class CloudTemplatePage : public QWidget {
    Q_OBJECT
public:
    CloudTemplatePage(const QString &keyword, bool isGrid, QWidget *parent = nullptr);
    ~CloudTemplatePage() override;

    CloudTemplateUtil *util() const { return m_util; }
    CloudTopMenu *topMenu() const { return m_top; }
    TemplateListBody *body() const { return m_body; }
    CloudBottomMenu *bottomMenu() const { return m_bottom; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    TemplateCellArgs cellArgs(int row) const;

    CloudTemplateUtil *m_util;
    QVBoxLayout *m_column;
    CloudTopMenu *m_top = nullptr;
    TemplateListBody *m_body;
    CloudBottomMenu *m_bottom = nullptr;
};
