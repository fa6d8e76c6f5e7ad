// One label of a batch print (a data row or a serial number) with its images once rendered.
#pragma once

#include "label_document/entity/label_template_storage.h"

#include <QImage>

#include <functional>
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
    // Fills the document when the row is about to render, for a row of a long table: the document is then
    // not kept, so a job's memory does not grow with its rows. Used only when storage is empty; the
    // document it gives is printed as it is, without a private copy.
    std::function<LabelTemplateStoragePtr()> fill;
    // Set when the documents fill gives paint on any thread (PrintPageBuilder::paintsAnywhere) and fill may be
    // called on any thread, several rows at once: the row is then filled by the painter that draws it.
    bool fillsAnywhere = false;

    // The document the row prints: storage, else a freshly filled one; none when neither is given.
    LabelTemplateStoragePtr document() const
    {
        if (storage || !fill)
            return storage;
        return fill();
    }
    // The serial number's index; 0 for data rows.
    int serialIndex = 0;
    // The rendered label, absent until rendered.
    std::optional<QImage> imageData;
    std::optional<QImage> redData;
    std::optional<QImage> blackData;
};
