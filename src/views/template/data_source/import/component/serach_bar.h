// The import dialog's second bar: the column list's caption with the show-title option, the count of
// rows chosen and the search field that filters the table's rows.
#pragma once

#include <QWidget>

class BNCheckbox;
class ImportDataSourceLogic;
class QLabel;
class QLineEdit;
class QWidget;

class DataSourceSearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kLeftPart = 406;
    static constexpr int kFieldWidth = 170;
    static constexpr int kFieldMinWidth = 110;
    static constexpr int kFieldHeight = 28;
    // As large as the box it draws: a smaller one cuts off the edge an unticked box is drawn with.
    static constexpr int kTitleBoxSide = 16;

    explicit DataSourceSearchBar(ImportDataSourceLogic *controller, QWidget *parent = nullptr);

    void rebuild();

    QLineEdit *searchField() const { return field_; }
    // The show-title option; hidden outside the transform mode.
    QWidget *titleOption() const { return titleOption_; }
    BNCheckbox *titleBox() const { return titleBox_; }
    QLabel *countLabel() const { return count_; }

private:
    ImportDataSourceLogic *logic_;
    QLineEdit *field_;
    QWidget *titleOption_;
    BNCheckbox *titleBox_ = nullptr;
    QLabel *count_;
};
