// The import dialog's top bar: the data document and its sheet, each opening its menu, and the main
// button that imports or breaks the link.
#pragma once

#include <QWidget>

class BNButton;
class CustomFlyoutTargetBuilder;
class ImportDataSourceLogic;
class QHBoxLayout;

class DataSourceBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kDocumentWidth = 220;
    static constexpr int kSheetWidth = 134;
    static constexpr int kSheetGap = 24;
    static constexpr int kMainMinWidth = 120;
    static constexpr int kMainMaxHeight = 32;

    explicit DataSourceBar(ImportDataSourceLogic *logic, QWidget *parent = nullptr);

    // The small picture of the current document's kind.
    QString iconName() const;
    void rebuild();

    CustomFlyoutTargetBuilder *documentTarget() const { return documentTarget_; }
    BNButton *documentButton() const;
    CustomFlyoutTargetBuilder *sheetTarget() const { return sheetTarget_; }
    BNButton *sheetButton() const;
    BNButton *mainButton() const { return mainButton_; }

private:
    ImportDataSourceLogic *logic_;
    QHBoxLayout *row_;
    CustomFlyoutTargetBuilder *documentTarget_ = nullptr;
    CustomFlyoutTargetBuilder *sheetTarget_ = nullptr;
    BNButton *mainButton_ = nullptr;
};
