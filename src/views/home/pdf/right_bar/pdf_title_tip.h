// A caption of the PDF settings panel: one line, cut with an ellipsis when the panel is too narrow.
#pragma once

#include "fluent_controls/elided_label.h"

class PdfTitleTip : public ElidedLabel {
    Q_OBJECT
public:
    static constexpr qreal kTextSize = 14;

    explicit PdfTitleTip(const QString &text, QWidget *parent = nullptr);
};
