// The flyout from which a label picks its data source: one of the user's cloud data documents (searched
// by name), a new source, or the cloud page's data-source list. It decides nothing itself: it closes with an
// AddDataSourceDropdownBean and its opener acts on it.
#pragma once

#include "views/dialog/data_source_choice.h"

#include "app/bean/doc_bean.h"

#include <QFrame>
#include <QFuture>
#include <QList>

#include <optional>

class BNClick;
class BNTextController;
class BNTextField;
class QScrollArea;
class QVBoxLayout;
class SceneEmptyPage;

class AddDataSourceDropdown : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kMinHeight = 140;
    static constexpr int kMaxHeight = 450;
    static constexpr int kHeaderHeight = 58;
    static constexpr int kRowHeight = 40;
    // Lets the last rows scroll clear of the bottom bar.
    static constexpr int kBottomBlank = 96;

    explicit AddDataSourceDropdown(QWidget *parent = nullptr);

    // The user's cloud documents whose name holds the text (all for an empty text); none after a failed or
    // refused request, which the API client has shown, or when the answer is not a list.
    static QFuture<std::optional<QList<DocBean>>> netDocumentList(const QString &search);
    // Makes this the page of the dialog registry's data-source flyout.
    static void install();

    // Runs the document area again with the field's text, as Enter and the search button do.
    void search();

    BNTextField *searchField() const { return field_; }
    BNClick *searchButton() const { return searchButton_; }
    BNClick *addEntry() const { return addEntry_; }
    BNClick *managerEntry() const { return managerEntry_; }
    // The rows of the documents shown, in the order received; empty while loading or when there is none.
    QList<BNClick *> documentRows() const { return rows_; }
    bool isLoading() const { return loading_; }
    SceneEmptyPage *emptyView() const { return empty_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildDocumentArea();
    void showDocuments(const std::optional<QList<DocBean>> &documents);
    void setArea(QWidget *area, int height);
    // Closes the flyout with the choice, unless it is already closing.
    void dismissDropdown(const AddDataSourceDropdownBean &bean);

    BNTextController *searchCtr_;
    // The text of the last request and the list it gave: a one-entry cache for this opening only.
    std::optional<QString> lastSearch_;
    std::optional<QList<DocBean>> documents_;
    int request_ = 0;

    QWidget *header_;
    BNTextField *field_;
    BNClick *searchButton_;
    QScrollArea *scroll_;
    QVBoxLayout *scrollLayout_;
    QWidget *area_ = nullptr;
    QWidget *bottomBar_;
    BNClick *addEntry_;
    BNClick *managerEntry_;
    QList<BNClick *> rows_;
    SceneEmptyPage *empty_ = nullptr;
    bool loading_ = false;
};
