// What opening a cloud document does, by the kind of the list it was opened from: a PDF goes to the PDF
// print pane, a spreadsheet or text file to its detail view, a database connection first through the
// connection dialog.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/file_doc_type.h"

#include <QFuture>

class EventBus;
class QWidget;

namespace AppFunAction {

// Goes by the kind it is given, not by the document's own, and asks for the pane or view on bus. A database
// connection opens only with a context (a click in a list), never from the more-menu.
void goDoc(EventBus &bus, const DocBean &doc, FileDocType type, QWidget *context = nullptr);
// Downloads the document and hands its bytes to the PDF print pane; false when nothing was handed over.
QFuture<bool> openPdf(EventBus &bus, const DocBean &doc);
void openExcel(EventBus &bus, const DocBean &doc);
// False when the connection dialog was cancelled.
QFuture<bool> openSQL(EventBus &bus, const DocBean &doc, QWidget *context);
// The name the downloaded file gets: the document's name, with its extension when the name lacks it.
QString pdfFileName(const DocBean &doc);
// Lets the cloud document more-menu's "Open" run goDoc on bus.
void install(EventBus &bus);

} // namespace AppFunAction
