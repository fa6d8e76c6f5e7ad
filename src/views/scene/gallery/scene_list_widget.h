// The view of one gallery list: an empty view, or the templates as a grid or list with the page bar under
// them.
#pragma once

#include "design/bn_number_pagination.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class ScenePageUtil;
class SliverCellView;
struct TemplateCellArgs;

class SceneListWidget : public QWidget {
    Q_OBJECT
public:
    // The util is the caller's and must outlive the view.
    explicit SceneListWidget(ScenePageUtil *pageUtil, QWidget *parent = nullptr);

    // Brings the view up to the util's state; the util calls it through its onUpdate.
    void rebuild();

    ScenePageUtil *pageUtil() const { return m_util; }
    // What shows now: the empty view (nullptr while cells show), the cells, the page bar.
    QWidget *emptyView() const { return m_empty; }
    QString emptyText() const { return m_emptyText; }
    SliverCellView *cellView() const { return m_cells; }
    BNNumberPagination *pagination() const { return m_pagination; }

private:
    TemplateCellArgs cellArgs(int row) const;
    void showEmpty(const QString &text, bool searchPicture);

    ScenePageUtil *m_util;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_empty;
    QString m_emptyText;
    bool m_emptySearch = false;
    SliverCellView *m_cells;
    std::optional<bool> m_cellsGrid;
    QPointer<BNNumberPagination> m_pagination;
};
