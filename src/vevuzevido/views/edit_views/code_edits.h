// What the barcode and QR panel writes into the selected barcodes and QR codes.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "ostrel/lv_barcode_type.h"
#include "label_document/entity/label_text_font_group.h"
#include "vevuzevido/views/edit_views/edit_selection.h"

#include <QDateTime>

class MvBarcodeNode;

class CodeEdits {
public:
    using Selection = EditSelection<MvBarcodeNode>;
    static constexpr double kMinFontHeight = 3;
    static constexpr double kMaxFontHeight = 300;

    // The content tab of a node: 0 fixed text, 1 serial number, 2 date/time.
    static int tabIndexOf(const MvBarcodeNode &node);
    // Gives every unbound node the tab's content type; the time tab gives a node without a date-time the
    // current one.
    static void changeTab(const Selection &selection, int index, const QDateTime &now = QDateTime::currentDateTime());

    static QString contentText(const MvBarcodeNode *node);
    // The input hint of the symbology, else "text_please_enter".
    static QString hintText(const LvBarcodeType &type);
    static void editContent(const Selection &selection, const QString &text);
    static void commitContent(const Selection &selection);
    static void fixedContent(const Selection &selection);
    // Binds every node, its content becoming the variable's value; with create a missing variable is made.
    static void bindVariable(const Selection &selection, const QString &name, bool create = false);

    static void setSymbology(const Selection &selection, const LvBarcodeType &type);
    // 0 keeps the proportions when resized, 1 resizes freely.
    static void setZoom(const Selection &selection, int index);
    static void setTextPosition(const Selection &selection, LvBarcodeTextPosition position);
    static void chooseFont(const Selection &selection, const LabelTextFontItemPtr &font);
    // A typed size: ignored unless it is a number, stored as typed.
    static void typeFontHeight(const Selection &selection, const QString &text);
    // The committed size, kept within 3 to 300; none answers the node's size to show again.
    static FluentNumberBox::Value commitFontHeight(const Selection &selection, FluentNumberBox::Value value);
    static NodeTextAlign textAlign(const MvBarcodeNode *node);
    static void setTextAlign(const Selection &selection, NodeTextAlign align);
    static void setColor(const Selection &selection, const QColor &color);
};
