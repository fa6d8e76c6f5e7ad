// What PdfPageRenderer and its page-drawing program (tagwell-pdf-pages) say to each other over their socket.
// The renderer sends the file (its size, then its bytes); the program answers an OpenAnswer, followed when the
// file is Ready by every page's size in points (two doubles each). Then, for each PageRequest, a PageAnswer
// followed when drawn by the page's pixels: width x height ARGB32 laid onto white, rows without padding.
#pragma once

#include <QtGlobal>

namespace pdf_page_protocol {

// What the program found on opening the file.
enum class Opened : qint32 { Ready, Password, UnsupportedSecurity, NoPages, Damaged };

struct OpenAnswer {
    qint32 opened;
    qint32 pageCount;
};

struct PageRequest {
    qint32 page; // from 0
    qint32 width;
    qint32 height;
};

struct PageAnswer {
    qint32 drawn;
    qint32 width;
    qint32 height;
    qint32 padding;
};

// The program's file name, beside the program that starts it.
constexpr const char *kProgram = "tagwell-pdf-pages";

} // namespace pdf_page_protocol
