// A template record's label pieces: its background picture, the shared node clipboard and its document as a
// server answers it.
#pragma once

#include "app/bean/template_bean.h"
#include "label_document/entity/label_template_storage.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class LvImage;
class LabelCanvasNode;

class TemplateHelper {
public:
    static constexpr double canvasScale = 3; // canvas points per millimetre
    static constexpr double svgScale = 3.0;

    // The node clipboard every editor of the application shares, so nodes copied in one label paste
    // into any other.
    static const std::shared_ptr<QList<std::shared_ptr<LabelCanvasNode>>> &copyNodes();
    // The label's background: the bytes when given, else the file or web address; none without either.
    // A label document as a server answers it: a JSON map, a JSON text holding the document, or text that
    // is no JSON (handed on for the reader to judge); none for any other JSON value.
    static std::optional<LabelDocumentInput> documentOf(const QByteArray &body);
    static std::shared_ptr<LvImage> getTemplateBackgroundImage(const TemplateBean &bean,
                                                               const std::optional<QByteArray> &bytes,
                                                               const QString &pathOrUrl);
};
