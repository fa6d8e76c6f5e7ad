// The date/time section: live or fixed, date and time patterns, the fixed date and time fields or the
// live offsets, and the current text of the selected date/time nodes or time barcodes.
#pragma once

#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_general_date_time.h"

class EditTimeSeting : public EditBaseView<MvBaseAdapter, MvGeneralDateTime> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;
    static constexpr int kMenuWidth = 332;
    static constexpr int kDateMenuHeight = 350;
    static constexpr int kCheckSize = 14;

    explicit EditTimeSeting(QWidget *parent = nullptr) : EditBaseView(parent) {}

    void setup(int topGap, int menuWidth = kMenuWidth)
    {
        topGap_ = topGap;
        menuWidth_ = menuWidth;
    }
    QMargins padding() const override { return {}; }
    bool isPanel() const override { return false; }

    // Writes one offset into every selected node, shown at once.
    void setNodesTimeOffset(int value, int index);

protected:
    void buildChildren(EditRows &rows) override;

private:
    int topGap_ = 0;
    int menuWidth_ = kMenuWidth;
};
