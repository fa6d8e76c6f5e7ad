// The wrapping row of chips of the gallery's sub-classifications; exactly one chip is selected.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;

class SceneTabBar2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 16;
    static constexpr QRgb kChipGrey = 0xFFF5F6F7;

    // A tap on any chip, the selected one too, selects it and reports its index.
    SceneTabBar2(QStringList titles, int selectedIndex, std::function<void(int index)> onSelected,
                 QWidget *parent = nullptr);

    // The bar of items of any one kind: titleOf names a chip, onSelected gets the item and its index.
    template <class Item>
    static SceneTabBar2 *make(const QList<Item> &items, int selectedIndex, std::function<QString(const Item &)> titleOf,
                              std::function<void(const Item &, int)> onSelected, QWidget *parent = nullptr)
    {
        QStringList titles;
        for (const Item &item : items)
            titles << titleOf(item);
        return new SceneTabBar2(titles, selectedIndex, [items, onSelected](int index) {
            if (onSelected)
                onSelected(items.at(index), index);
        }, parent);
    }

    int selectedIndex() const { return selected_; }
    int count() const { return int(chips_.size()); }
    QLabel *chip(int index) const { return chips_.value(index); }
    void tap(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places the chips in rows within width; returns the height they take.
    int place(int width, bool move) const;
    void applySelection();

    QList<QLabel *> chips_;
    int selected_;
    std::function<void(int)> onSelected_;
};
