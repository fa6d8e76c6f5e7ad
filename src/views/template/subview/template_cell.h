// What the grid and the list cell of a template share: parameters rebuilt on each change and a hover flag
// that survives them, and the check box that only a hovered checkable or a checked cell shows.
#pragma once

#include "views/template/subview/template_cell_args.h"

#include "design/bn_click.h"

#include <QPointer>
#include <QWidget>

class BNButton;
class TemplateCoverView;

class TemplateCell : public QWidget {
    Q_OBJECT
public:
    const TemplateCellArgs &args() const { return m_args; }
    // Builds the cell again from new parameters; the hover flag stays.
    void setArgs(TemplateCellArgs args);
    bool isHover() const { return m_isHover; }

    BNClick *tapArea() const { return m_click; }
    TemplateCoverView *coverView() const { return m_cover; }
    // The check box, or nullptr while it is hidden.
    BNButton *checkButton() const { return m_check; }
    BNButton *moreButton() const { return m_more; }
    BNButton *defaultButton() const { return m_default; }

protected:
    TemplateCell(TemplateCellArgs args, int checkSide, QWidget *parent);
    // Called by the subclass's constructor, and again on every change of parameters.
    void rebuild();
    // The cell's content inside the tap area; it sets m_cover, m_more, m_default and m_checkHost.
    virtual QWidget *buildContent() = 0;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    TemplateCoverView *m_cover = nullptr;
    BNButton *m_more = nullptr;
    BNButton *m_default = nullptr;
    QWidget *m_checkHost = nullptr; // where the check box appears, over the cover's top-left corner

private:
    void applyCheckBox();

    TemplateCellArgs m_args;
    int m_checkSide;
    bool m_isHover = false;
    QPointer<BNClick> m_click;
    BNButton *m_check = nullptr;
};
