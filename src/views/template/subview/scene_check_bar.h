// The select-all bar over a list with multi-select: the select-all box, the count of checked items and,
// while any is checked, the delete button.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;
class QLabel;

class SceneCheckBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr QRgb kDeleteRed = 0xFFFF5252;

    SceneCheckBar(bool isCheckAll, int checkCount, std::function<void()> onCheckAll, std::function<void()> onDelete,
                  QWidget *parent = nullptr);

    // The select-all box's picture: full, partial ("some") or empty.
    static QString boxPicture(bool isCheckAll, int checkCount);
    // "<hint_check_0> <count> <hint_check_1>", broken before the count in Russian.
    static QString countText(int checkCount);

    BNButton *checkAllBox() const { return m_box; }
    QLabel *countLabel() const { return m_count; }
    // The delete button, or nullptr while nothing is checked.
    BNButton *deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BNButton *m_box;
    QLabel *m_count;
    BNButton *m_delete = nullptr;
};
