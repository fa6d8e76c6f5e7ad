// One way a sheet column can become a new node on a label: text, a linear barcode or a QR code, with
// the symbologies offered for the kind.
#pragma once

#include "ostrel/lv_barcode_type.h"
#include "ostrel/lv_enums.h"

#include <QList>
#include <QString>

struct ImportDataTransformBean {
    QString nameKey;
    NodeCode nodeCode = NodeCode::text;
    // Offered as a sub-menu; empty means the choice has none.
    QList<LvBarcodeType> barcodeTypes;

    // Text, barcode and QR code, in the order the conversion menu lists them.
    static QList<ImportDataTransformBean> defaults()
    {
        return {{QStringLiteral("last_data_import_text"), NodeCode::text, {}},
                {QStringLiteral("last_data_import_barcode"), NodeCode::barcode, LvBarcodeType::defBarcodeTypes()},
                {QStringLiteral("last_data_import_qrcode"), NodeCode::qrcode, LvBarcodeType::defQrcodeTypes()}};
    }
};
