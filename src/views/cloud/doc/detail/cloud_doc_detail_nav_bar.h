// The title bar of a cloud data document's detail view: back, the document and its sheet box, and the two
// ways to print from the data.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class BNButton;
class QLabel;

struct CloudDocDetailNavBarArgs {
    QString name;
    QString iconName; // the document's small icon; empty shows none
    QString sheetName;
    bool showSheet = false;
    std::function<void()> onBack;
    std::function<void()> onTemplateAdd;
    std::function<void()> onTemplateCheck;
    // Given the sheet box, which the sheet list attaches to.
    std::function<void(QWidget *box)> onSubTitle;
};

class CloudDocDetailNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static constexpr int kTooltipWaitMs = 800;

    explicit CloudDocDetailNavBar(CloudDocDetailNavBarArgs args, QWidget *parent = nullptr);

    BNButton *backButton() const { return back_; }
    QLabel *nameLabel() const { return name_; }
    // nullptr while the sheet box is hidden.
    BNButton *sheetBox() const { return sheet_; }
    BNButton *addButton() const { return add_; }
    BNButton *checkButton() const { return check_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BNButton *back_ = nullptr;
    QLabel *name_ = nullptr;
    BNButton *sheet_ = nullptr;
    BNButton *add_ = nullptr;
    BNButton *check_ = nullptr;
};
