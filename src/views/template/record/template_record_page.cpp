#include "views/template/record/template_record_page.h"

#include "views/home/index/home_panes.h"
#include "views/scene/scene_empty_page.h"
#include "views/scene/scene_nav_bar.h"
#include "views/scene/scene_style.h"
#include "views/template/record/template_grid_check_cell.h"
#include "views/template/record/template_list_check_cell.h"
#include "views/template/record/template_record_top_bar.h"
#include "views/template/subview/template_list_body.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

TemplateRecordPage::TemplateRecordPage(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    SceneNavBarArgs nav;
    nav.isGrid = m_util.isGrid;
    nav.textFocusNode = &m_util.textFocusNode;
    nav.textController = &m_util.textController;
    nav.onRefresh = [this] { m_util.onSearchBarRefresh(); };
    nav.onSwitch = [this](bool grid) { m_util.onSwitch(grid); };
    nav.onSearch = [this](const QString &text) { m_util.onSearch(text); };
    m_nav = new SceneNavBar(nav);

    TemplateRecordTopBar::Actions actions;
    actions.onCheckAll = [this] { m_util.onCheckAll(); };
    actions.onDelete = [this] { m_util.onDeleteSome(); };
    actions.onDate = [this](QWidget *box) { m_util.onDate(box); };
    actions.onDateClear = [this] { m_util.onDateClear(); };
    m_top = new TemplateRecordTopBar(actions);
    m_body = new TemplateListBody;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_nav);
    column->addWidget(m_top);
    column->addWidget(m_body, 1);

    m_util.onUpdate = [self = QPointer<TemplateRecordPage>(this)] {
        if (self)
            self->rebuild();
    };
    m_util.loadData();
}

void TemplateRecordPage::installPage()
{
    HomePanes::install(AppFun::print_record, [](const HomePaneArgs &, QWidget *shown) -> QWidget * {
        if (qobject_cast<TemplateRecordPage *>(shown))
            return shown;
        return new TemplateRecordPage;
    });
}

// The tick bar and the cells are made with their texts; a new language makes them again.
void TemplateRecordPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void TemplateRecordPage::rebuild()
{
    m_nav->setGrid(m_util.isGrid);
    m_top->setState({m_util.isCheckAll, m_util.checkCount, m_util.startTime, m_util.endTime, m_util.isDateOpen});
    if (m_util.templates.isEmpty()) {
        const QString text = m_util.isLoading ? QStringLiteral("refresh_header_loading") : QStringLiteral("empty_record");
        m_body->showEmpty(text, [text] {
            SceneEmptyPageArgs args;
            args.text = scene_style::text(text);
            return new SceneEmptyPage(args);
        });
        return;
    }
    const bool grid = m_util.isGrid;
    m_body->showCells(grid, TemplateListCheckCell::kHeight, int(m_util.templates.size()),
                      [this, grid](int row, QWidget *existing) -> QWidget * {
                          const TemplateCheckCellArgs args = cellArgs(row);
                          // A cell of the other kind, built while the view switched, is replaced.
                          auto *cell = grid ? static_cast<TemplateCheckCell *>(qobject_cast<TemplateGridCheckCell *>(existing))
                                            : static_cast<TemplateCheckCell *>(qobject_cast<TemplateListCheckCell *>(existing));
                          if (cell) {
                              cell->setArgs(args);
                              return cell;
                          }
                          if (grid)
                              return new TemplateGridCheckCell(args);
                          return new TemplateListCheckCell(args);
                      });
    m_body->showPagination(m_util.totalPage, m_util.page - 1, [this](int index) { m_util.onPageChange(index); },
                           TemplateListBody::kMargin);
}

TemplateCheckCellArgs TemplateRecordPage::cellArgs(int row)
{
    const TemplateBean &record = m_util.templates.at(row);
    TemplateCheckCellArgs args;
    if (record.editCoverData && !record.editCoverData->isEmpty())
        args.cover = *record.editCoverData;
    args.isFileError = record.localFileError;
    args.title = record.title;
    args.time = record.displayTime;
    args.width = record.width;
    args.height = record.height;
    args.isCheck = record.listSelected;
    args.onCheck = [this, row] { m_util.onCheckOne(row); };
    args.onDelete = [this, record] { m_util.onDeleteOne(record); };
    args.onTap = [this, record] { m_util.onTapScene(record); };
    return args;
}
