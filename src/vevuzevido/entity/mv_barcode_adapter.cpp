/*
 * Creates barcode and QR code nodes, with one class serving both and the node code choosing the
 * symbology, size and text height. Everything is computed at once from the controller's canvas, so
 * createNode returns a finished future and MvBaseAdapter::addNode can place the node without
 * waiting.
 */
#include "vevuzevido/entity/mv_barcode_adapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "ostrel/label_utils.h"
#include "vevuzevido/entity/mv_serialdapter.h"
#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_barcode_node.h"

MvBarcodeAdapter::MvBarcodeAdapter(CustomNodeBuilder customNodeBuilder, NodeCode code, EditViewFactory editView)
    : MvNodeAdapter<MvBarcodeNode>(code, std::move(customNodeBuilder), std::move(editView)),
      barcodeTypes_(code == NodeCode::barcode ? LvBarcodeType::defBarcodeTypes() : LvBarcodeType::defQrcodeTypes())
{
}

QFuture<LabelNodePtr> MvBarcodeAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                   QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    constexpr double kTextHeightShare = 0.1;
    constexpr double kMinTextHeight = 3;
    constexpr double kMaxTextHeight = 300;
    const QSizeF canvas = controller.canvasSize;
    const bool qrcode = nodeCode() == NodeCode::qrcode;
    QSizeF size;
    double textHeight = kQrcodeTextHeight;
    LvBarcodeType type{LvBarcodeSymbology::QrCode, QStringLiteral("QR-CODE"), std::nullopt, std::nullopt};
    if (qrcode) {
        // Dividing the canvas quarters each side: a 400 x 240 canvas gives a box of 100 x 60 to
        // fit the square into.
        size = LabelUtils::sizeZoom(QSizeF(kQrcodeSide, kQrcodeSide), canvas / 4, true);
    } else {
        // A canvas 300 wide gives a code 100 x 40 with text height 10. At 45 wide, a third is only
        // 15, so the width becomes 20, the height 8, and the text height is raised from 2 to 3.
        const double width = std::max(canvas.width() / 3, kMinBarcodeWidth);
        size = QSizeF(width, width * kBarcodeHeightRatio);
        textHeight = MvUnitUtil::roundTo(std::clamp(width * kTextHeightShare, kMinTextHeight, kMaxTextHeight), 1);
        constexpr int kCode128MaxLength = 80;
        type = {LvBarcodeSymbology::Code128, QStringLiteral("CODE128"), kCode128MaxLength, std::nullopt};
    }
    const QString label =
        controller.getDefNodeLabel(nodeCode(), osTr(QString::fromLatin1(qrcode ? "new_qrcode" : "new_barcode")));
    // The key may be empty, as it is when addNode calls; the serial index is taken from the
    // controller.
    LabelNodePtr node = std::make_shared<MvBarcodeNode>(nodeCode(), QString::fromLatin1(kNewContent), key, label, type,
                                                        textHeight, position,
                                                        MvSerialdapter::newSerialIndex(controller), size);
    return QtFuture::makeReadyFuture(node);
}
