// One label of a batch print (a data row or a serial number) with its images once rendered.
#pragma once

#include "vevuzevido/entity/label_template_storage.h"

#include <QImage>

#include <optional>

class WrapperRowBean {
public:
    WrapperRowBean() = default;
    WrapperRowBean(LabelTemplateStoragePtr storage, int serialIndex)
        : storage(std::move(storage)), serialIndex(serialIndex)
    {
    }

    // The same document and images, shared.
    WrapperRowBean copyNew() const { return *this; }

    // The filled document.
    LabelTemplateStoragePtr storage;
    // The serial number's index; 0 for data rows.
    int serialIndex = 0;
    // The rendered label, absent until rendered.
    std::optional<QImage> imageData;
    std::optional<QImage> redData;
    std::optional<QImage> blackData;
};
