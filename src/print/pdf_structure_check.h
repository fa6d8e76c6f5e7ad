// Checks a PDF file's structure before the PDF library reads it: that library cannot be told a limit, and a
// page tree that loops, a page count in the billions or a stream that inflates to gigabytes makes it hang or
// run out of memory instead of failing.
#pragma once

#include <QByteArray>
#include <QString>

class PdfStructureCheck {
public:
    // Far beyond a label document, far below what makes the library's page list a burden.
    static constexpr qint64 kMaxPages = 100'000;
    // One stream's decoded bytes: a page's content or a picture of about 6,000 x 6,000 colour pixels.
    static constexpr qint64 kMaxStreamBytes = 128LL * 1024 * 1024;

    // Why the file is refused, or empty when nothing in it passes a limit. Objects the scan cannot read are
    // left to the library.
    [[nodiscard]] static QString check(const QByteArray &bytes);
};
