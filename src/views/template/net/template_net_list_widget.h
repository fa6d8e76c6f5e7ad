// The view of one cloud template list: the sign-in view, an empty view, or the cells in a grid or list
// with the page bar under them.
#pragma once

#include "design/bn_number_pagination.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class SliverCellView;
class TemplateNetPageUtil;
struct TemplateCellArgs;

class TemplateNetListWidget : public QWidget {
    Q_OBJECT
public:
    // The util is the caller's and must outlive the view.
    explicit TemplateNetListWidget(TemplateNetPageUtil *pageUtil, QWidget *parent = nullptr);

    // Brings the view up to the util's state; the util calls it through its onUpdate.
    void rebuild();

    // What shows now: the empty or sign-in view (nullptr while cells show), the cells, the page bar.
    QWidget *emptyView() const { return m_empty; }
    SliverCellView *cellView() const { return m_cells; }
    BNNumberPagination *pagination() const { return m_pagination; }

private:
    TemplateCellArgs cellArgs(int row) const;
    void showEmpty(const QString &kind, bool searchPicture);

    TemplateNetPageUtil *m_util;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_empty;
    QString m_emptyKind;
    SliverCellView *m_cells;
    std::optional<bool> m_cellsGrid;
    QPointer<BNNumberPagination> m_pagination;
};
