// The product label the gallery fills from data rows: a name text and its barcode, both bound to columns
// of a small product list.
#pragma once

#include "vevuzevido/state/mivora_controller.h"

#include <QList>
#include <QStringList>

namespace gallery_dev {

// The product list's rows: name and barcode number.
const QList<QStringList> &productRows();

// Adds the two bound nodes to the editor and gives one filled document per product row (the first
// `count` rows).
QList<LabelTemplateStoragePtr> productLabelRows(MivoraController &editor, qsizetype count);

} // namespace gallery_dev
