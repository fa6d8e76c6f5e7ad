// The barcode panel's fixed-text field: what the top-most code encodes (its variable's value when bound),
// with the symbology's input hint, and under it why the symbology refuses the content, when it does.
#pragma once

#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"

class QLabel;

class CodeFixedContent : public EditTextFiled {
    Q_OBJECT
public:
    explicit CodeFixedContent(QWidget *parent = nullptr) : EditTextFiled(parent) {}
    void configureFor(const CodeEdits::Selection &selection);
    // What shows under the field: the symbology and the barcode library's words for what it refuses; empty
    // while the content encodes.
    QString refusalShown() const;
    // The same text for a node.
    static QString refusalText(const MvBarcodeNode &node);

private:
    void showRefusal(const MvBarcodeNode *node);

    QLabel *refusal_ = nullptr;
};
