// What the image viewer shows: a start page and the images, each a web address, a file path or the
// picture's bytes.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariantList>

struct ImagePreviewBean {
    int index = 0;
    // Each entry a QString (web address or file path) or a QByteArray (the encoded picture).
    QVariantList images;
};

Q_DECLARE_METATYPE(ImagePreviewBean)
