// What the print history's grid and list cells share: the record they show, with its check box always in
// view, its delete button, and a tap anywhere else.
#pragma once

#include "design/bn_click.h"
#include "views/template/subview/template_cell_args.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class BNButton;
class TemplateCoverView;

struct TemplateCheckCellArgs {
    TemplateCover cover;
    bool isFileError = false;
    QString title;
    QString time;
    double width = 0; // millimetres
    double height = 0;
    bool isCheck = false;
    std::function<void()> onCheck;
    std::function<void()> onDelete;
    std::function<void()> onTap;
};

class TemplateCheckCell : public QWidget {
    Q_OBJECT
public:
    const TemplateCheckCellArgs &args() const { return args_; }
    // Builds the cell again; the old content goes later, since its own check box may have asked for this.
    void setArgs(TemplateCheckCellArgs args);

    BNClick *tapArea() const { return click_; }
    TemplateCoverView *coverView() const { return cover_; }
    BNButton *checkButton() const { return check_; }
    BNButton *deleteButton() const { return delete_; }

protected:
    explicit TemplateCheckCell(TemplateCheckCellArgs args, QWidget *parent);
    void rebuild();
    // The content inside the tap area; it sets cover_, check_ and delete_.
    virtual QWidget *buildContent() = 0;
    BNButton *makeDeleteButton() const;

    TemplateCoverView *cover_ = nullptr;
    BNButton *check_ = nullptr;
    BNButton *delete_ = nullptr;

private:
    TemplateCheckCellArgs args_;
    QPointer<BNClick> click_;
};
