// The adapter of barcodes and QR codes (one per code): the symbologies its panel offers and new codes
// sized to the label, encoding "12345678".
#pragma once

#include "ostrel/lv_barcode_type.h"
#include "vevuzevido/entity/mv_base_adapter.h"

class MvBarcodeNode;

class MvBarcodeAdapter : public MvNodeAdapter<MvBarcodeNode> {
public:
    static constexpr const char *kNewContent = "12345678";
    // A new barcode takes a third of the label width, at least this many points, and is 0.4 times as high.
    static constexpr double kMinBarcodeWidth = 20;
    static constexpr double kBarcodeHeightRatio = 0.4;
    // A new QR code is this square fitted into a quarter of the label.
    static constexpr double kQrcodeSide = 150;
    static constexpr double kQrcodeTextHeight = 20;

    // code is NodeCode::barcode or NodeCode::qrcode.
    MvBarcodeAdapter(CustomNodeBuilder customNodeBuilder, NodeCode code, EditViewFactory editView = {});

    // The linear symbologies for "barcode", the two-dimensional ones for any other code.
    const QList<LvBarcodeType> &barcodeTypes() const { return barcodeTypes_; }

    // Named "Barcode" or "QR code" (translated, made unique), sized to the label; the key becomes its id.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;

private:
    QList<LvBarcodeType> barcodeTypes_;
};
