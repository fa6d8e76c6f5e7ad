// One label of a batch print (a data row or a serial number) with its images once rendered.
#pragma once

#include "vevuzevido/entity/label_template_storage.h"

#include <QByteArray>

#include <optional>

class WrapperRowBean {
public:
    WrapperRowBean() = default;
    WrapperRowBean(LabelTemplateStoragePtr storage, int serialIndex)
        : storage(std::move(storage)), serialIndex(serialIndex)
    {
    }

    // The same document and image bytes, shared.
    WrapperRowBean copyNew() const { return *this; }

    // The filled document.
    LabelTemplateStoragePtr storage;
    // The serial number's index; 0 for data rows.
    int serialIndex = 0;
    // PNG bytes, absent until rendered.
    std::optional<QByteArray> imageData;
    std::optional<QByteArray> redData;
    std::optional<QByteArray> blackData;
};
