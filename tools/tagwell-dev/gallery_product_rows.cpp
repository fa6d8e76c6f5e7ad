/*
 * Builds one product label in an editor and fills it from a fixed list of products. The data
 * reaches a node in two steps: an Excel header ties a column to a variable, and a variable link
 * ties that variable to a node key. Column 0 thus goes through "Product" to the node "name", and
 * column 1 through "Code" to the barcode.
 */
#include "gallery_product_rows.h"

#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_text_node.h"

namespace gallery_dev {

const QList<QStringList> &productRows()
{
    // Each number ends in its EAN-13 check digit, which has to be worked out again when a number
    // is edited: 400638133393 weighs 20 + 3 × 23 = 89, and 1 more makes 90.
    static const QList<QStringList> rows{{"Green tea 250 g", "4006381333931"}, {"Oat biscuits", "4006381333948"},
                                         {"Lemon soap", "4006381333955"},     {"Rye bread", "4006381333962"},
                                         {"Honey 500 g", "4006381333979"},    {"Sea salt", "4006381333986"},
                                         {"Black pepper", "4006381333993"},   {"Olive oil", "4006381334006"}};
    return rows;
}

QList<LabelTemplateStoragePtr> productLabelRows(MivoraController &editor, qsizetype count)
{
    MvTextNodeArgs name;
    name.variable = QStringLiteral("Product");
    name.varValue = QStringLiteral("Product");
    editor.add(std::make_shared<MvTextNode>(QStringLiteral("name"), std::nullopt, QPointF(8, 8),
                                            QStringLiteral("Product"), 14, 0, name));
    MvBarcodeAdapter barcodes({}, NodeCode::barcode);
    LabelNodePtr code = barcodes.createNode(editor, {.code = NodeCode::barcode}, {8, 40}, std::nullopt).result();
    code->setVariable(QStringLiteral("Code"));
    editor.add(code);
    // This assignment replaces whatever links the editor held. The barcode is linked by the key
    // its node carries, so the node has to exist first.
    editor.variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("Product"), QStringList{"name"}),
                            std::make_shared<LvVariableLink>(QStringLiteral("Code"), QStringList{code->key})};
    auto excel = std::make_shared<LvExcelEntity>();
    excel->fileName = QStringLiteral("products.csv");
    excel->headers = {LvExcelHeader{.columnIdx = 0, .header = QStringLiteral("Name"), .variable = QStringLiteral("Product")},
                      LvExcelHeader{.columnIdx = 1, .header = QStringLiteral("Code"), .variable = QStringLiteral("Code")}};
    // A count above the eight products gives all eight, and a failed import gives an empty list.
    return editor.importExcel(excel, productRows().mid(0, count)).value_or(QList<LabelTemplateStoragePtr>());
}

} // namespace gallery_dev
