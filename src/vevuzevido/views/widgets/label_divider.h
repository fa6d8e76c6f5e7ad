// A thin upright line between groups of tool-bar buttons.
#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

struct LabelDividerOptions {
    qreal thickness = 1;
    std::optional<int> length; // none: as high as the row
    Qt::Orientation direction = Qt::Vertical;
    QColor color = QColor::fromRgba(0xFFD8D8D8);
    QMargins margin;
};

class LabelDivider : public QWidget {
    Q_OBJECT
public:
    explicit LabelDivider(LabelDividerOptions options = {}, QWidget *parent = nullptr);

    const LabelDividerOptions &options() const { return options_; }
    // The line, in the divider's coordinates.
    QLineF line() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LabelDividerOptions options_;
};
