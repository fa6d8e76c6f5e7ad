// The rendered pictures of one label: its cover, its print image and the red and black layers of a
// two-colour printer, each a PNG file, absent until rendered.
#pragma once

#include <QByteArray>

#include <optional>

struct TemplateCropBean {
    // The label as the lists and the cloud show it: its background colour and picture, rounded corners.
    std::optional<QByteArray> coverData;
    // The label on white with every element, without the background picture.
    std::optional<QByteArray> printData;
    // The label on white with only its pure red elements.
    std::optional<QByteArray> redData;
    // The label on white with only its black elements.
    std::optional<QByteArray> blackData;
};
