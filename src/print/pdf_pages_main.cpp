// tagwell-pdf-pages: the program PdfPageRenderer starts to read one PDF file and draw its pages on request,
// each within the limits it was given (pdf_page_protocol.h says what is said). The PDF library can be told no
// limit; here a page that passes them ends only this program.
#include "app/utils/page_memory.h"
#include "bounded_child/bounded_child.h"
#include "bounded_child/bounded_process.h"
#include "print/pdf_page_protocol.h"
#include "print/pdf_page_renderer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPdfDocument>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The PDF library ends the program when an allocation fails; noted here, that end is told as a lack of memory.
// (The sanitizers bring allocators of their own.)
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);

void *malloc(size_t size) noexcept
{
    void *block = __libc_malloc(size);
    if (!block && size)
        BoundedChild::noteFailedAllocation();
    return block;
}

void *calloc(size_t count, size_t size) noexcept
{
    void *block = __libc_calloc(count, size);
    if (!block && count && size)
        BoundedChild::noteFailedAllocation();
    return block;
}

void *realloc(void *block, size_t size) noexcept
{
    void *moved = __libc_realloc(block, size);
    if (!moved && size)
        BoundedChild::noteFailedAllocation();
    return moved;
}
}
#endif

namespace {

using namespace pdf_page_protocol;

constexpr int kSocket = BoundedProcess::kSocket;

bool readAll(void *data, qint64 size)
{
    char *bytes = static_cast<char *>(data);
    for (qint64 at = 0; at < size;) {
        const ssize_t got = read(kSocket, bytes + at, size_t(std::min<qint64>(size - at, SSIZE_MAX)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
    }
    return true;
}

Opened openedAs(const QPdfDocument &document)
{
    if (document.status() == QPdfDocument::Status::Ready && document.pageCount() > 0)
        return Opened::Ready;
    switch (document.error()) {
    case QPdfDocument::Error::IncorrectPassword:
        return Opened::Password;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return Opened::UnsupportedSecurity;
    case QPdfDocument::Error::None:
        return Opened::NoPages;
    default:
        return Opened::Damaged;
    }
}

int serve(const BoundedChild::Limits &limits)
{
    BoundedChild::limitNextPiece(limits);
    // A renderer that went away ends this program, at the latest by the signal of writing to its socket.
    BoundedChild::Answer renderer(kSocket);
    const auto writeAll = [&renderer](const void *data, qint64 size) {
        return renderer.write(static_cast<const char *>(data), size);
    };
    qint64 size = 0;
    if (!readAll(&size, sizeof size) || size < 0)
        return 1;
    QByteArray bytes(size, Qt::Uninitialized);
    if (!readAll(bytes.data(), size))
        return 1;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const Opened opened = openedAs(document);
    const OpenAnswer answer{qint32(opened), opened == Opened::Ready ? qint32(document.pageCount()) : 0};
    if (!writeAll(&answer, sizeof answer))
        return 1;
    for (int page = 0; page < answer.pageCount; ++page) {
        const QSizeF points = document.pagePointSize(page);
        const double sides[2] = {points.width(), points.height()};
        if (!writeAll(sides, sizeof sides))
            return 1;
    }
    if (opened != Opened::Ready)
        return 0;

    // Until the renderer lets its end of the socket go.
    PageRequest request{};
    while (readAll(&request, sizeof request)) {
        BoundedChild::limitNextPiece(limits);
        QImage image;
        if (request.page >= 0 && request.page < answer.pageCount && request.width > 0 && request.height > 0)
            image = PdfPageRenderer::onWhite(document.render(request.page, QSize(request.width, request.height)));
        const bool drawn = !image.isNull() && image.size() == QSize(request.width, request.height)
                           && image.bytesPerLine() == qsizetype(request.width) * 4;
        const PageAnswer header{drawn, request.width, request.height, 0};
        if (!writeAll(&header, sizeof header) || (drawn && !writeAll(image.constBits(), image.sizeInBytes())))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A page is drawn into a new image of the same size each time.
    keepPageBuffersInTheHeap();
    BoundedChild::endOnOutOfMemory();
    BoundedChild::endAbortsForWantOfMemory();
    BoundedChild::Limits limits{std::chrono::seconds(30), 1LL << 30, 0};
    for (int at = 1; at + 1 < argc; at += 2) {
        if (std::strcmp(argv[at], "--seconds") == 0)
            limits.time = std::chrono::seconds(std::atoll(argv[at + 1]));
        else if (std::strcmp(argv[at], "--memory") == 0)
            limits.memoryBytes = std::atoll(argv[at + 1]);
        else if (std::strcmp(argv[at], "--parent") == 0)
            BoundedProcess::endWithParent(pid_t(std::atoll(argv[at + 1])));
    }
    QCoreApplication application(argc, argv);
    try {
        return serve(limits);
    } catch (const std::bad_alloc &) {
        return BoundedChild::kOutOfMemoryExit;
    }
}
