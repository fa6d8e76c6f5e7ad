#include "vevuzevido/entity/mv_date_time_adapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "ostrel/label_utils.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_text_layout.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_date_time_node.h"

#include <cmath>

MvDateTimeAdapter::MvDateTimeAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvDateTimeNode>(NodeCode::datetime, std::move(customNodeBuilder), std::move(editView))
{
}

QFuture<LabelNodePtr> MvDateTimeAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                    QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    Q_UNUSED(key);
    const QString label = controller.getDefNodeLabel(NodeCode::datetime, osTr(QStringLiteral("new_time")));
    auto node = std::make_shared<MvDateTimeNode>(label, position, defaultFontSize(controller), kNewTextStyleHeight);
    // The box made for the sample pattern is narrower than a date and a time in the default patterns: it is
    // widened to hold the default text on one line.
    LvTextStyle style;
    style.fontSize = node->fontSize;
    style.bold = node->bold;
    style.italic = node->italic;
    style.family = QString::fromLatin1(LvFontFamily::defaultFamilyAsset);
    const QSizeF line = LabelUtils::getTextSize(style, node->text());
    if (node->size && line.width() > node->size->width())
        node->size = QSizeF(std::ceil(line.width()), node->size->height());
    return QtFuture::makeReadyFuture(LabelNodePtr(node));
}
