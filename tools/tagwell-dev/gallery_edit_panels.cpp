// Gallery pictures of the property panels (text, serial number, date/time, barcode, QR code, line, shape,
// variable values), each with a typical node selected, and of every shared row, enabled and disabled.
#include "gallery_panels.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/edit_views/code_view.h"
#include "vevuzevido/views/edit_views/date_time_view.h"
#include "vevuzevido/views/edit_views/edit_color.h"
#include "vevuzevido/views/edit_views/edit_dropdown_button.h"
#include "vevuzevido/views/edit_views/edit_label_title.h"
#include "vevuzevido/views/edit_views/edit_line_type.h"
#include "vevuzevido/views/edit_views/edit_number_box.h"
#include "vevuzevido/views/edit_views/edit_options.h"
#include "vevuzevido/views/edit_views/edit_text_alignment.h"
#include "vevuzevido/views/edit_views/edit_text_decoration.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"
#include "vevuzevido/views/edit_views/edit_variable_dropdown.h"
#include "vevuzevido/views/edit_views/line_view.h"
#include "vevuzevido/views/edit_views/serial_number_view.h"
#include "vevuzevido/views/edit_views/shape_view.h"
#include "vevuzevido/views/edit_views/text_view.h"
#include "vevuzevido/views/edit_views/variables_value_view.h"
#include "vevuzevido/views/mivora_inherited_widget.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_line_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "label_document/nodes/mv_shape_node.h"
#include "label_document/nodes/mv_text_node.h"

#include <QVBoxLayout>

namespace gallery_edit_panels {

using gallery_panels::kWidth;
using gallery_panels::savePanel;

// Every shared row, once enabled and once disabled where the row has that state.
QWidget *sharedRows(QWidget *scope, MivoraController &controller)
{
    auto *page = new QWidget(scope);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(14);
    for (const bool enabled : {true, false}) {
        auto *number = new EditNumberBox(page);
        EditNumberBoxArgs args;
        args.title = osTr(QStringLiteral("text_space_word"));
        args.minimum = 0;
        args.maximum = 100;
        args.unit = QStringLiteral("pt");
        args.value = 1.5;
        args.enabled = enabled;
        number->configure(args);
        column->addWidget(number);
    }
    auto *dropdown = new EditDropdownButton(page);
    dropdown->configure({osTr(QStringLiteral("serial_radix")), osTr(QStringLiteral("serial_radix_16")),
                         {osTr(QStringLiteral("serial_radix_10")), osTr(QStringLiteral("serial_radix_16"))}, {},
                         std::nullopt, false});
    column->addWidget(dropdown);
    auto *options = new EditOptions(page);
    auto *optionsDropdown = new EditDropdownButton;
    optionsDropdown->configure({QString(), QStringLiteral("CODE128"), {QStringLiteral("CODE128")}, {}, std::nullopt, true});
    options->configure(osTr(QStringLiteral("barcode_code")), osTr(QStringLiteral("code123_hint_text")), optionsDropdown);
    column->addWidget(options);
    column->addWidget(new EditLabelTitle(osTr(QStringLiteral("serial_prefix")), osTr(QStringLiteral("text_please_enter")), page));
    for (const bool enabled : {true, false}) {
        auto *field = new EditTextFiled(page);
        EditTextFiledArgs args;
        args.text = enabled ? QStringLiteral("No.") : QString();
        args.maxLines = 1;
        args.enabled = enabled;
        field->configure(args);
        column->addWidget(field);
    }
    auto *multi = new EditTextFiled(page);
    EditTextFiledArgs text;
    text.text = QStringLiteral("Green tea\n250 g");
    multi->configure(text);
    column->addWidget(multi);
    for (const bool disabled : {false, true}) {
        auto *color = new EditColor(page);
        color->configure({QColor::fromRgba(EditColor::kRed), 0, {}, disabled});
        column->addWidget(color);
        auto *line = new EditLineType(page);
        line->configure({2, {}, disabled});
        column->addWidget(line);
    }
    auto *align = new EditTextAlignment(page);
    align->configure({NodeTextAlign::center, {}, true, true});
    column->addWidget(align);
    auto *decoration = new EditTextDecoration(page);
    decoration->configure({true, false, false, {}, true, false, true});
    column->addWidget(decoration);
    auto *variable = new EditVariableDropdown(page);
    EditVariableDropdownArgs source;
    source.isFixed = false;
    source.showTitleCheckBox = true;
    source.name = QStringLiteral("price");
    source.link = controller.variableLinks.value(0);
    source.variableVisible = true;
    variable->configure(&controller, source);
    column->addWidget(variable);
    column->addStretch(1);
    return page;
}

void editPanelPictures(gallery_dev::Gallery &g)
{
    MivoraControllerArgs args;
    args.locale = QLocale(gallery_dev::galleryLocale());
    args.size = QSizeF(60, 40);
    MivoraController controller(args);
    controller.variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price"))};

    MvTextNodeArgs textArgs;
    textArgs.bold = true;
    textArgs.textAlign = NodeTextAlign::center;
    savePanel<TextView>(g, QStringLiteral("panel_text"), controller,
                        std::make_shared<MvTextNode>(QStringLiteral("t"), osTr(QStringLiteral("new_text")),
                                                     QPointF(10, 10), QStringLiteral("Green tea 250 g"), 14, 0.2,
                                                     textArgs));

    MvSerialNodeArgs serialArgs;
    serialArgs.node.key = QStringLiteral("s");
    serialArgs.prefix = QStringLiteral("No.");
    serialArgs.type = LvSerialNumberType::radix_16;
    savePanel<SerialNumberView>(g, QStringLiteral("panel_serial"), controller,
                                std::make_shared<MvSerialNode>(osTr(QStringLiteral("new_serial")), QPointF(10, 10),
                                                               QStringLiteral("00A0"), 0, 12, 0, serialArgs));

    MvDateTimeNodeArgs dateArgs;
    dateArgs.node.key = QStringLiteral("d");
    dateArgs.date.time = QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53));
    savePanel<DateTimeView>(g, QStringLiteral("panel_date_time"), controller,
                            std::make_shared<MvDateTimeNode>(osTr(QStringLiteral("new_time")), QPointF(10, 10), 12, 0,
                                                             dateArgs));

    for (const NodeCode code : {NodeCode::barcode, NodeCode::qrcode}) {
        MvBarcodeAdapter adapter({}, code);
        LabelNodePtr node = adapter.createNode(controller, {.code = code}, {8, 8}, QStringLiteral("c")).result();
        savePanel<CodeView>(g, QString::fromLatin1(code == NodeCode::barcode ? "panel_barcode" : "panel_qrcode"),
                            controller, node);
    }
    {
        // Content its symbology refuses: the symbology and its reason stand under the content field.
        MvBarcodeAdapter adapter({}, NodeCode::barcode);
        LabelNodePtr node =
            adapter.createNode(controller, {.code = NodeCode::barcode}, {8, 8}, QStringLiteral("e")).result();
        if (auto barcode = std::dynamic_pointer_cast<MvBarcodeNode>(node)) {
            barcode->lvType = LvBarcodeType::defBarcodeTypes()[4];
            barcode->content = QStringLiteral("ABC");
        }
        savePanel<CodeView>(g, QStringLiteral("panel_barcode_refused"), controller, node);
    }

    LabelNodeArgs lineArgs;
    lineArgs.key = QStringLiteral("l");
    lineArgs.angle = 30;
    savePanel<LineView>(g, QStringLiteral("panel_line"), controller,
                        std::make_shared<MvLineNode>(LineNodeArgs{.width = 90, .height = 4, .thickness = 1.5,
                                                                  .type = LvLineType::dottedLine},
                                                     lineArgs));
    LabelNodeArgs shapeArgs;
    shapeArgs.key = QStringLiteral("r");
    savePanel<ShapeView>(g, QStringLiteral("panel_shape"), controller,
                         std::make_shared<MvShapeNode>(ShapeNodeArgs{.rounded = 6, .thickness = 2}, QSizeF(60, 40),
                                                       shapeArgs));

    MvTextNodeArgs bound;
    bound.variable = QStringLiteral("price");
    bound.varValue = QStringLiteral("4.99");
    controller.add(std::make_shared<MvTextNode>(QStringLiteral("v"), std::nullopt, QPointF(4, 4),
                                                QStringLiteral("4.99"), 12, 0, bound),
                   false);
    controller.variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price"), QStringList{"v"})};
    savePanel<VariablesValueView>(g, QStringLiteral("panel_variables"), controller, 400);
    controller.clear();
    controller.variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("price"))};

    auto *rows = new MivoraInheritedWidget([&controller](QWidget *scope) { return sharedRows(scope, controller); },
                                           controller.config, &controller);
    g.save(QStringLiteral("panel_rows"), rows, QSize(kWidth, 1250));
}

} // namespace gallery_edit_panels

TAGWELL_GALLERY_PICTURES(gallery_edit_panels::editPanelPictures);
