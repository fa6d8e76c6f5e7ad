// The controls the grid and the list cell share: check box, more button, default button, title.
#pragma once

#include "views/template/subview/template_cell_args.h"

#include <QLabel>

class BNButton;

namespace template_cell_parts {

inline constexpr QRgb kBlue = 0xFF3370FF;
inline constexpr QRgb kTitleColor = 0xFF333333;
inline constexpr QRgb kGrey = 0xFF999999;
inline constexpr QRgb kOpenBorder = 0xFFE1E1E1;
inline constexpr qreal kCellRadius = 8;

// The check box: "check_square_s.png" when checked, else "check_square_n.png" with its hover picture.
BNButton *checkBox(bool isCheck, int side, std::function<void()> onCheck);
// The 30 x 30 more button; it hands itself to onMore.
BNButton *moreButton(const std::function<void(QWidget *)> &onMore);
// The "generic_def" button, filled blue with a tick when chosen.
BNButton *defaultButton(bool isDefault, std::function<void()> onDefault);
// The status icon of a template not stored in the cloud: a computer for a file outside the
// application's folder, else a crossed cloud.
QLabel *statusIcon(bool isLocalFile);
QString statusPicture(bool isLocalFile);

// One line of text cut with an ellipsis at whatever width it is given.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(QString text, QColor color, qreal size, QWidget *parent = nullptr);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_full;
};

} // namespace template_cell_parts
