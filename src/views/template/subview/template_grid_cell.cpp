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
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, kInset);
    column->setSpacing(0);

    cover_ = new TemplateCoverView(a.cover, a.isFileError, kCellRadius, kInset, nullptr, a.coverIdentity);
    cover_->setFixedHeight(int(a.coverHeight));
    column->addWidget(cover_);
    checkHost_ = new QWidget(cover_);
    checkHost_->setGeometry(0, 0, kCheckBox, kCheckBox);
    if (a.showDefault) {
        default_ = template_cell_parts::defaultButton(a.isDefault, a.onDefault);
        default_->setParent(cover_);
        new CornerPin(cover_, default_);
    }

    auto *titleLine = new QWidget;
    titleLine->setFixedHeight(kTitleLine);
    auto *row = new QHBoxLayout(titleLine);
    row->setContentsMargins(kInset, 0, 0, 0);
    row->setSpacing(2);
    if (a.showStatus)
        row->addWidget(statusIcon(a.isLocalFile));
    row->addWidget(new ElidedLabel(a.title, QColor::fromRgba(kTitleColor), 13), 1);
    if (a.showMore) {
        more_ = template_cell_parts::moreButton(a.onMore);
        row->addWidget(more_);
    }
    column->addWidget(titleLine);

    auto *size = new UnitText(a.width, a.height);
    size->setContentsMargins(kInset, 0, 0, 0);
    column->addWidget(size);
    if (a.showTime) {
        column->addSpacing(3);
        auto *time = new ElidedLabel(a.time, QColor::fromRgba(kGrey), 12);
        time->setContentsMargins(kInset, 0, 0, 0);
        column->addWidget(time);
    }
    column->addStretch(1);
    return content;
}
