// The numbered page bar under lists: as many page buttons as its width allows, with arrows and ellipses.
#pragma once

#include <QWidget>

#include <functional>

class BNButton;

class BNNumberPagination : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlot = 48;      // a 40-wide button and the 8 gap after it
    static constexpr int kButton = 40;
    static constexpr int kReservedSlots = 6; // two arrows, first and last page, two ellipses
    static constexpr int kEllipsis = -1;

    BNNumberPagination(int pageCount, int currentIndex, std::function<void(int)> onChanged,
                       Qt::Alignment alignment = Qt::AlignCenter, QWidget *parent = nullptr);

    // Room for page slots in a width.
    static int slotsFor(int width);
    // The page indices shown, kEllipsis for an ellipsis.
    static QList<int> pageItems(int pageCount, int currentIndex, int slots);

    // What the bar shows now: page labels and "...".
    QStringList shownLabels() const;
    BNButton *previousButton() const { return m_previous; }
    BNButton *nextButton() const { return m_next; }
    // The button of a page, or nullptr when it is not shown.
    BNButton *pageButton(int index) const;
    // Widths of the spaces standing in for hidden arrows (0 when the arrow shows).
    int previousSpaceWidth() const { return m_previousSpace; }
    int nextSpaceWidth() const { return m_nextSpace; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    int m_pageCount;
    int m_current;
    std::function<void(int)> m_onChanged;
    Qt::Alignment m_alignment;
    int m_builtSlots = -1000;
    QWidget *m_row = nullptr;
    BNButton *m_previous = nullptr;
    BNButton *m_next = nullptr;
    QList<QPair<int, QWidget *>> m_items;
    int m_previousSpace = 0;
    int m_nextSpace = 0;
};
