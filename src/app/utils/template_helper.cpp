/*
 * Turns what a template record or a server answer holds into the objects the label editor works
 * with. The background picture is chosen from bytes, file path or web address, and an answer body
 * is sorted by its JSON kind. Apart from the one clipboard list, nothing is kept between calls.
 */
#include "app/utils/template_helper.h"

#include "json_input/json_input.h"
#include "ostrel/label_canvas_controller.h"
#include "ostrel/lv_image.h"
#include "ostrel/url_check.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

const NodeClipboard &TemplateHelper::copyNodes()
{
    // Made at the first call and kept until the program ends. Callers get a reference to the same
    // pointer, so a change to the list shows in every editor.
    static const NodeClipboard shared = std::make_shared<QList<LabelNodePtr>>();
    return shared;
}

std::shared_ptr<LvImage> TemplateHelper::getTemplateBackgroundImage(const TemplateBean &bean,
                                                                    const std::optional<QByteArray> &bytes,
                                                                    const QString &pathOrUrl)
{
    // Given bytes win over the path, even when they are empty. The path then only supplies the
    // picture's name and source.
    if (bytes)
        return std::make_shared<LvImage>(*bytes, QFileInfo(pathOrUrl).fileName(), pathOrUrl, LvImageType::bytes);
    if (pathOrUrl.isEmpty())
        return nullptr;
    if (!UrlCheck::isWebAddress(pathOrUrl))
        return std::make_shared<LvImage>(LvImageFile{pathOrUrl}, std::nullopt, pathOrUrl, LvImageType::file);
    // The ending is looked for anywhere in the address, so one with a query after ".svg" still
    // counts. The SVG picture also gets the label's width and height.
    if (pathOrUrl.contains(QLatin1String(".svg")) || pathOrUrl.contains(QLatin1String(".SVG")))
        return std::make_shared<LvImage>(pathOrUrl, std::nullopt, std::nullopt, LvImageType::svgNetwork, std::nullopt,
                                         svgScale, QSizeF(bean.width, bean.height));
    return std::make_shared<LvImage>(pathOrUrl, std::nullopt, std::nullopt, LvImageType::network);
}

std::optional<LabelDocumentInput> TemplateHelper::documentOf(const QByteArray &body)
{
    const nlohmann::ordered_json parsed = JsonInput::parse(body);
    if (parsed.is_discarded())
        return LabelDocumentInput(body);
    if (parsed.is_object())
        return LabelDocumentInput(parsed);
    // A JSON string is unwrapped once: its decoded content is handed on as the document's bytes,
    // without being parsed here.
    if (parsed.is_string())
        return LabelDocumentInput(QByteArray::fromStdString(parsed.get<std::string>()));
    return std::nullopt;
}
