// The barcode panel's fixed-text field: what the top-most code encodes (its variable's value when bound),
// with the symbology's input hint.
#pragma once

#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"

class CodeFixedContent : public EditTextFiled {
    Q_OBJECT
public:
    explicit CodeFixedContent(QWidget *parent = nullptr) : EditTextFiled(parent) {}
    void configureFor(const CodeEdits::Selection &selection);
};
