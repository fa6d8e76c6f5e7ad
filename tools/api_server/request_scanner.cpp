#include "api_server/request_scanner.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// A chunk-size line is a hex number and an optional extension; anything longer is not one.
constexpr qint64 kChunkLineBytes = 1024;

// A decimal Content-Length; none when the text is not one (signs, spaces inside, overflow).
std::optional<qint64> lengthOf(const QByteArray &text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 length = text.toLongLong(&ok);
    return ok ? std::optional(length) : std::nullopt;
}

// A header name: one or more token characters, nothing else (no blank before the colon).
bool isToken(QByteArrayView text)
{
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || extra.find(c) != std::string_view::npos;
    });
}

// A field value or request target: visible characters, blanks and tabs (and bytes past ASCII), no other
// control character: a lone CR or a NUL is read differently by different parsers.
bool isFieldText(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

// "METHOD target HTTP/1.x" with single blanks.
bool isRequestLine(QByteArrayView line)
{
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    return parts.size() == 3 && isToken(parts[0]) && !parts[1].isEmpty() && isFieldText(parts[1])
           && !parts[1].contains('\t') && (parts[2] == "HTTP/1.1" || parts[2] == "HTTP/1.0");
}

// A chunk size: hexadecimal digits only (no sign, blank or "0x"), at most 15 of them.
std::optional<qint64> chunkSizeOf(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return text.toByteArray().toLongLong(nullptr, 16);
}

} // namespace

RequestScanner::RequestScanner(const RequestLimits &limits, Reader *reader) : limits_(limits), reader_(reader) {}

const std::optional<RequestScanner::Refusal> &RequestScanner::scan(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size() && stage_ != Stage::refused) {
        switch (stage_) {
        case Stage::head: {
            // Blank lines between requests are allowed before a request line, but count toward the head:
            // the parser behind keeps them too.
            if (line_.isEmpty() && (bytes[at] == '\r' || bytes[at] == '\n')) {
                ++at;
                if (++blankBytes_ > limits_.headBytes)
                    refuse(431, QStringLiteral("HEADER_TOO_LARGE"),
                           QStringLiteral("the request head is larger than %1 bytes").arg(limits_.headBytes));
                break;
            }
            const qsizetype before = line_.size();
            const qsizetype take = std::min<qsizetype>(bytes.size() - at, limits_.headBytes + 4 - before);
            line_.append(bytes.sliced(at, take));
            const auto end = headEnd(std::max<qsizetype>(0, before - 3));
            if (!end) {
                at += take;
                if (line_.size() > limits_.headBytes)
                    refuse(431, QStringLiteral("HEADER_TOO_LARGE"),
                           QStringLiteral("the request head is larger than %1 bytes").arg(limits_.headBytes));
                break;
            }
            at += *end - before;
            const QByteArray head = line_.left(*end);
            line_.clear();
            blankBytes_ = 0;
            startBody(head);
            if (stage_ != Stage::refused && reader_)
                reader_->head(head);
            if (stage_ == Stage::head)
                ended();
            break;
        }
        case Stage::body:
        case Stage::chunkData: {
            const qint64 take = std::min<qint64>(left_, bytes.size() - at);
            if (reader_)
                reader_->body(bytes.sliced(at, qsizetype(take)));
            at += take;
            left_ -= take;
            if (left_ == 0 && stage_ == Stage::body) {
                stage_ = Stage::head;
                ended();
            } else if (left_ == 0) {
                stage_ = Stage::chunkEnd;
            }
            break;
        }
        case Stage::chunkSize: {
            const auto line = takeLine(bytes, at, kChunkLineBytes);
            if (!line)
                break;
            const qsizetype extension = line->indexOf(';');
            const std::optional<qint64> chunk = chunkSizeOf(extension < 0 ? *line : line->left(extension));
            const qint64 size = chunk.value_or(0);
            if (!chunk) {
                refuse(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("a chunk size is not a number"));
            } else if (size > bodyLimit_ - chunkedBytes_) {
                refuse(413, QStringLiteral("BODY_TOO_LARGE"),
                       QStringLiteral("the request body is larger than %1 bytes").arg(bodyLimit_));
            } else if (size == 0) {
                stage_ = Stage::trailer;
            } else {
                chunkedBytes_ += size;
                left_ = size;
                stage_ = Stage::chunkData;
            }
            break;
        }
        case Stage::chunkEnd:
            if (takeLine(bytes, at, kChunkLineBytes))
                stage_ = Stage::chunkSize;
            break;
        case Stage::trailer:
            if (const auto line = takeLine(bytes, at, limits_.headBytes); line && line->isEmpty()) {
                stage_ = Stage::head;
                ended();
            }
            break;
        case Stage::refused:
            break;
        }
    }
    return refusal_;
}

std::optional<qsizetype> RequestScanner::headEnd(qsizetype from) const
{
    for (qsizetype at = line_.indexOf('\n', from); at >= 0; at = line_.indexOf('\n', at + 1)) {
        if (at + 1 < line_.size() && line_[at + 1] == '\n')
            return at + 2;
        if (at + 2 < line_.size() && line_[at + 1] == '\r' && line_[at + 2] == '\n')
            return at + 3;
    }
    return std::nullopt;
}

void RequestScanner::startBody(const QByteArray &head)
{
    // The parser behind must frame this request exactly as the guard does, so a head is passed on only when
    // it has one reading: every line "name: value", at most one length or one "chunked" and never both.
    // Anything else (a blank before a colon, a folded line, two lengths) is refused before the parser sees it.
    const auto bad = [this](const QString &why) { refuse(400, QStringLiteral("BAD_REQUEST"), why); };
    std::optional<qint64> length;
    bool chunked = false;
    QList<QByteArray> lines = head.split('\n');
    lines.removeLast(); // after the last line feed
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || !isRequestLine(lines.constFirst())) {
        bad(QStringLiteral("the request line is not \"METHOD target HTTP/1.1\""));
        return;
    }
    for (qsizetype at = 1; at + 1 < lines.size(); ++at) {
        const QByteArray &line = lines[at];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || !isToken(QByteArrayView(line).first(colon)) || !isFieldText(QByteArrayView(line).sliced(colon + 1))) {
            bad(QStringLiteral("header line %1 is not \"name: value\"").arg(at));
            return;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            if (chunked || value.toLower() != "chunked") {
                bad(QStringLiteral("the only transfer coding taken is one \"chunked\""));
                return;
            }
            chunked = true;
        } else if (name == "content-length") {
            const auto declared = lengthOf(value);
            if (!declared || length) {
                bad(QStringLiteral("the Content-Length is not one number"));
                return;
            }
            length = declared;
        }
    }
    if (chunked && length) {
        bad(QStringLiteral("a request has a Content-Length or chunks, not both"));
        return;
    }
    const QByteArray target = lines.constFirst().split(' ').value(1);
    bodyLimit_ = target.startsWith("/oss/") ? limits_.objectBytes : limits_.bodyBytes;
    if (chunked) {
        chunkedBytes_ = 0;
        stage_ = Stage::chunkSize;
    } else if (length.value_or(0) > bodyLimit_) {
        refuse(413, QStringLiteral("BODY_TOO_LARGE"),
               QStringLiteral("the request body is larger than %1 bytes").arg(bodyLimit_));
    } else {
        left_ = length.value_or(0);
        stage_ = left_ > 0 ? Stage::body : Stage::head;
    }
}

std::optional<QByteArray> RequestScanner::takeLine(QByteArrayView bytes, qsizetype &at, qint64 limit)
{
    const qsizetype feed = bytes.indexOf('\n', at);
    const qsizetype end = feed < 0 ? bytes.size() : feed + 1;
    line_.append(bytes.sliced(at, end - at));
    at = end;
    if (line_.size() > limit + 2) {
        refuse(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("a line of the chunked body is too long"));
        return std::nullopt;
    }
    if (feed < 0)
        return std::nullopt;
    QByteArray line = line_.trimmed();
    line_.clear();
    return line;
}

void RequestScanner::ended()
{
    ++requestsRead_;
    if (reader_)
        reader_->end();
}

void RequestScanner::refuse(int status, const QString &code, const QString &why)
{
    stage_ = Stage::refused;
    line_.clear();
    refusal_ = Refusal{status, code, why};
}
