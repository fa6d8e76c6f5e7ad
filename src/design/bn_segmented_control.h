// A one-of-several selector drawn as a track of cells, equal ones or, for captions, each as wide as its
// caption asks.
#pragma once

#include <QVariant>
#include <QWidget>

#include <functional>

class BNClick;
class QLabel;

class BNSegmentedControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr QRgb kTrackColor = 0xFFF5F5F6;
    static constexpr QRgb kSelectedText = 0xFF3370FF;
    static constexpr QRgb kText = 0xFF484A4D;

    using Label = std::function<QString(const QVariant &)>;
    // Returns a view for an item, or nullptr to show the label.
    using CellBuilder = std::function<QWidget *(const QVariant &)>;

    BNSegmentedControl(QVariantList items, Label label, QVariant selected, std::function<void(const QVariant &)> onChanged,
                       CellBuilder cellBuilder = {}, int height = kHeight, QWidget *parent = nullptr);

    const QList<BNClick *> &cells() const { return m_cells; }
    // Whether the cell at index is drawn as the selected one.
    bool isCellSelected(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariantList m_items;
    QVariant m_selected;
    QList<BNClick *> m_cells;
    // The captions of cells that show their label (none when a cell builder drew any cell).
    QList<QLabel *> m_captions;
};
