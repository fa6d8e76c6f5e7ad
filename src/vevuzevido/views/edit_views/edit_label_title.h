// A row title with an optional lighter hint after it, 4 above what it names.
#pragma once

#include "design/custom_text_hint.h"

class EditLabelTitle : public CustomTextHint {
    Q_OBJECT
public:
    static constexpr int kBottomGap = 4;

    EditLabelTitle(const QString &title, const QString &hint = {}, QWidget *parent = nullptr);
    void setTitle(const QString &title, const QString &hint = {});
};
