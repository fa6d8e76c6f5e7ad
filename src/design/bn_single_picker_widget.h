// The drop-down list of the single-choice picker, attached to a control.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class BNClick;

class BNSinglePickerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSide = 300;

    BNSinglePickerWidget(const QStringList &labels, std::optional<int> selectedIndex, std::optional<int> maxWidth,
                         std::optional<int> maxHeight, std::function<void(int index)> onChosen,
                         QWidget *parent = nullptr);

    // The tappable row of each label.
    const QList<BNClick *> &rows() const { return m_rows; }
    // The row shown as selected, or -1.
    int markedRow() const { return m_marked; }

private:
    QList<BNClick *> m_rows;
    int m_marked = -1;
};
