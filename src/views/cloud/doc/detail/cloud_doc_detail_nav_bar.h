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

    BNButton *backButton() const { return m_back; }
    QLabel *nameLabel() const { return m_name; }
    // nullptr while the sheet box is hidden.
    BNButton *sheetBox() const { return m_sheet; }
    BNButton *addButton() const { return m_add; }
    BNButton *checkButton() const { return m_check; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BNButton *m_back = nullptr;
    QLabel *m_name = nullptr;
    BNButton *m_sheet = nullptr;
    BNButton *m_add = nullptr;
    BNButton *m_check = nullptr;
};
