// The data-source import dialog: the document and sheet bar, the search bar, the label preview with the
// column list, and the data table, sized from the window it is shown over.
#pragma once

#include "views/template/data_source/import/import_data_source_logic.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BNDialogTitleBar;
class DataSourceBar;
class DataSourceSearchBar;
class LeftRelationView;
class MaterialTableView;
class OverlayManager;
class ServiceLocator;
struct ScreenContext;

class ImportDataSourceDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeftWidth = 382;
    static constexpr int kLeftGap = 24;
    static constexpr int kMargin = 32;
    static constexpr int kMinHeight = 650;
    // The dialog leaves this much of the window's height free.
    static constexpr int kWindowInset = 120;
    static constexpr double kAspect = 1.4;

    // Called by the title bar's close button in place of closing, with the dialog and its controller.
    using OnClose = std::function<void(QWidget *context, ImportDataSourceLogic &logic)>;

    struct Args {
        DocBean docBean;
        ImportDataRelationMode relationMode = ImportDataRelationMode::variable;
        TemplateBean templateBean;
        ImportDataSourceState::Earlier earlier;
        OnClose onClose;
    };

    // Reuses a controller already registered in the context's locator, else registers a new one for the
    // dialog's life; the dialog takes its size from the window the context's overlay is over.
    ImportDataSourceDialog(Args args, const ScreenContext &context, QWidget *parent = nullptr);
    ~ImportDataSourceDialog() override;

    // Puts the dialog's builder into the dialog registry.
    static void installPage(const ScreenContext &context);
    // The dialog's size in a window of that height.
    static QSize sizeFor(int windowHeight);

    ImportDataSourceLogic &logic() const { return *logic_; }
    QSize viewSize() const { return viewSize_; }
    BNDialogTitleBar *titleBar() const { return titleBar_; }
    DataSourceBar *dataSourceBar() const { return dataSourceBar_; }
    DataSourceSearchBar *searchBar() const { return searchBar_; }
    LeftRelationView *leftView() const { return leftView_; }
    MaterialTableView *tableView() const { return tableView_; }

    QSize sizeHint() const override { return viewSize_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateViewSize();
    void rebuild();

    ServiceLocator &locator_;
    OverlayManager &overlay_;
    ImportDataSourceLogic *logic_ = nullptr;
    bool ownsLogic_ = false;
    OnClose onClose_;
    QSize viewSize_;
    QPointer<QWidget> window_;
    QWidget *content_ = nullptr;
    BNDialogTitleBar *titleBar_ = nullptr;
    DataSourceBar *dataSourceBar_ = nullptr;
    DataSourceSearchBar *searchBar_ = nullptr;
    LeftRelationView *leftView_ = nullptr;
    MaterialTableView *tableView_ = nullptr;
};
