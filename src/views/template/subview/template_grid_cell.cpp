#include "views/template/subview/template_grid_cell.h"

#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/unit_text.h"

#include "design/bn_button.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace template_cell_parts;

namespace {

constexpr int kInset = 8;

// Keeps the default button at the cover box's top-right corner whatever the box's width.
class CornerPin : public QObject {
public:
    CornerPin(QWidget *box, QWidget *pinned) : QObject(pinned), pinned_(pinned) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto *box = static_cast<QWidget *>(watched);
            pinned_->adjustSize();
            pinned_->move(box->width() - kInset - pinned_->width(), kInset);
        }
        return false;
    }

private:
    QWidget *pinned_;
};

} // namespace

TemplateGridCell::TemplateGridCell(TemplateCellArgs args, QWidget *parent)
    : TemplateCell(std::move(args), kCheckBox, parent)
{
    rebuild();
}

QWidget *TemplateGridCell::buildContent()
{
    const TemplateCellArgs &a = args();
    auto *content = new QWidget;
    auto *column = tileColumn(content);

    cover_ = new TemplateCoverView(a.cover, a.isFileError, kCellRadius, kInset, nullptr, a.coverIdentity);
    cover_->setFixedHeight(int(a.coverHeight));
    column->addWidget(cover_);
    if (a.showDefault) {
        default_ = template_cell_parts::defaultButton(a.isDefault, a.onDefault);
        default_->setParent(cover_);
        new CornerPin(cover_, default_);
    }

    QHBoxLayout *title = addTileTitle(column, a.title, a.showStatus ? statusIcon(a.isLocalFile, a.statusTip) : nullptr);
    if (a.showMore) {
        more_ = template_cell_parts::moreButton(a.onMore);
        title->addWidget(more_);
    }
    addTileLine(column, new UnitText(a.width, a.height));
    if (a.showTime) {
        column->addSpacing(3);
        addTileLine(column, timeLabel(a.time));
    }
    column->addStretch(1);
    return content;
}
