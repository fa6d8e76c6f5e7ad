// The view of one recent-template list: the empty view, or the check bar, the cloud-quota tip, the grid
// or list of cells and the page bar.
#pragma once

#include "views/template/local/template_local_page_util.h"
#include "views/template/subview/template_cell_args.h"

#include <QPointer>
#include <QWidget>

class BNNumberPagination;
class QVBoxLayout;
class SceneCheckBar;
class SceneEmptyPage;
class SliverCellView;
class TemplateTip;

class TemplateLocalListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileHeight = 240;

    TemplateLocalListWidget(TemplateLocalPageUtil *pageUtil, bool showCheckBar, bool showTip, QWidget *parent = nullptr);

    // Shows the util's state now; the util calls it through its onUpdate.
    void rebuild();

    TemplateLocalPageUtil *pageUtil() const { return m_util; }
    // What a cell of the list is given for the template at `index`.
    TemplateCellArgs cellArgs(int index) const;

    // The parts shown now, nullptr for those hidden.
    SceneEmptyPage *emptyPage() const { return m_empty; }
    SceneCheckBar *checkBar() const { return m_checkBar; }
    TemplateTip *tip() const { return m_tip; }
    SliverCellView *cellView() const { return m_cells; }
    BNNumberPagination *pagination() const { return m_pagination; }

protected:
    // The parts are made with their texts; a new language makes them again.
    void changeEvent(QEvent *event) override;

private:
    template <class T>
    void replace(T *&slot, T *fresh, int position);

    QPointer<TemplateLocalPageUtil> m_util;
    bool m_showCheckBar;
    bool m_showTip;
    QVBoxLayout *m_column;
    SceneEmptyPage *m_empty = nullptr;
    SceneCheckBar *m_checkBar = nullptr;
    TemplateTip *m_tip = nullptr;
    SliverCellView *m_cells = nullptr;
    BNNumberPagination *m_pagination = nullptr;
    bool m_shownGrid = true;
};
