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
    const TemplateCellArgs &args() const { return args_; }
    // Builds the cell again from new parameters; the hover flag stays.
    void setArgs(TemplateCellArgs args);
    bool isHover() const { return isHover_; }

    BNClick *tapArea() const { return click_; }
    TemplateCoverView *coverView() const { return cover_; }
    // The check box, or nullptr while it is hidden.
    BNButton *checkButton() const { return check_; }
    BNButton *moreButton() const { return more_; }
    BNButton *defaultButton() const { return default_; }

protected:
    TemplateCell(TemplateCellArgs args, int checkSide, QWidget *parent);
    // Called by the subclass's constructor, and again on every change of parameters.
    void rebuild();
    // The cell's content inside the tap area; it sets cover_, more_ and default_. The check box appears over
    // the cover's top-left corner.
    virtual QWidget *buildContent() = 0;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

    TemplateCoverView *cover_ = nullptr;
    BNButton *more_ = nullptr;
    BNButton *default_ = nullptr;

private:
    void applyCheckBox();

    TemplateCellArgs args_;
    int checkSide_;
    bool isHover_ = false;
    QPointer<BNClick> click_;
    BNButton *check_ = nullptr;
    QWidget *checkHost_ = nullptr;
};
