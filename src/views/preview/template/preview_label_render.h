// Renders one label of a data-row or serial-number preview: for the screen with the label's background
// and corners, for the printer on white; and prints one such label through the single-label road.
#pragma once

#include "app/bean/template_bean.h"
#include "label_document/entity/label_template_storage.h"

#include <QByteArray>
#include <QFuture>
#include <QSizeF>

#include <optional>

struct PreviewLabelRender {
    double pixelsPerMm = 0;
    double cornerRadius = 0;

    // The render resolution and corner radius of a label of this size.
    static PreviewLabelRender of(const QSizeF &sizeMm);

    // The label as the editor shows it; none when it does not render.
    QFuture<std::optional<QByteArray>> shown(const LabelDocumentInput &document,
                                             std::optional<int> serialIndex = std::nullopt) const;
    // Renders the label on white and, when that yields an image, prints a copy of the template carrying it.
    // Nothing is printed when the render fails. The future says whether the print was handed on.
    QFuture<bool> printOne(const LabelDocumentInput &document, std::optional<int> serialIndex, int copies, int mirror,
                  int direction, bool redBlack, const TemplateBean &templateBean) const;
};
