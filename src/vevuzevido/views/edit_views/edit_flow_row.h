// A row of parts side by side that stacks them one under another while the row cannot hold them all at
// their preferred widths, so that a long language never squeezes a part into cutting its text.
#pragma once

#include <QBoxLayout>
#include <QWidget>

class EditFlowRow : public QWidget {
public:
    explicit EditFlowRow(int spacing, QWidget *parent = nullptr);

    QBoxLayout *line() const { return static_cast<QBoxLayout *>(layout()); }
    // What the parts need side by side: their preferred widths and the gaps between them.
    int oneLineWidth() const;
    // Sides the parts by or stacks them for the row's width; a change of the row's width does it by itself,
    // a change of the parts (another text) asks for it.
    void arrange();

    // Stacked, the parts need their whole height: a scrolling panel gives its rows no more than this.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
