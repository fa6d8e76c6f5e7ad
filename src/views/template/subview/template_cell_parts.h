// The controls the grid and the list cell share: check box, more button, default button, title.
#pragma once

#include "views/template/subview/template_cell_args.h"

#include "views/scene/scene_style.h"

#include <QLabel>

class BNButton;
class QHBoxLayout;
class QVBoxLayout;

namespace template_cell_parts {

// The list bars' colours: accent, title, grey text and the grey of lines and an open menu's border.
using scene_style::kBlue;
inline constexpr QRgb kTitleColor = scene_style::kTextDark;
inline constexpr QRgb kGrey = scene_style::kTextGrey;
inline constexpr QRgb kOpenBorder = scene_style::kLine;
inline constexpr qreal kCellRadius = 8;

// The check box: "check_square_s.png" when checked, else "check_square_n.png" with its hover picture.
BNButton *checkBox(bool isCheck, int side, std::function<void()> onCheck);
// The 30 x 30 more button; it hands itself to onMore.
BNButton *moreButton(const std::function<void(QWidget *)> &onMore);
// The "generic_def" button, filled blue with a tick when chosen.
BNButton *defaultButton(bool isDefault, std::function<void()> onDefault);
// The status icon of a template not stored in the cloud: a computer for a file outside the
// application's folder, else a crossed cloud.
QLabel *statusIcon(bool isLocalFile, const QString &tip = {});
QString statusPicture(bool isLocalFile);

// One line of text cut with an ellipsis at whatever width it is given.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(QString text, QColor color, qreal size, QWidget *parent = nullptr);
    QString fullText() const { return full_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString full_;
};

// The title of a cell, and its grey time line.
ElidedLabel *titleLabel(const QString &title);
ElidedLabel *timeLabel(const QString &time);
// A list row's time column: it gives way to the title but keeps room for a whole date and time.
ElidedLabel *listTimeLabel(const QString &time);

// A grid tile is a column: the cover box, a title line, then grey lines inset as the title.
QVBoxLayout *tileColumn(QWidget *content);
// Adds the title line with lead (a status icon, if any) before the title; the caller adds its buttons to the row
// returned.
QHBoxLayout *addTileTitle(QVBoxLayout *column, const QString &title, QWidget *lead = nullptr);
void addTileLine(QVBoxLayout *column, QWidget *line);

} // namespace template_cell_parts
