// The request limits held on the bytes alone: every stream reads the same however the network cuts it.
#include "api_server/request_scanner.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The result of one scan, reduced to what must not depend on the cuts. Both members start at 0, so
// an outcome with no refusal needs no further marking.
struct Outcome {
    int requestsRead = 0;
    int status = 0; // 0: not refused

    bool operator==(const Outcome &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Outcome; without it a failed comparison would print raw bytes.
void PrintTo(const Outcome &outcome, std::ostream *out)
{
    *out << "{read " << outcome.requestsRead << ", status " << outcome.status << "}";
}

// Cuts are absolute offsets into the stream, in ascending order and not past its end, because each
// piece is taken as cut - from. An empty list feeds the whole stream in one call.
Outcome scanInPieces(const QByteArray &stream, const QList<qsizetype> &cuts)
{
    RequestScanner scanner(RequestLimits{256, 64});
    qsizetype from = 0;
    // Results of these calls are dropped, so a refusal raised in an early piece must still be
    // returned by the last call below.
    for (qsizetype cut : cuts) {
        scanner.scan(QByteArrayView(stream).sliced(from, cut - from));
        from = cut;
    }
    const auto &refusal = scanner.scan(QByteArrayView(stream).sliced(from));
    return {scanner.requestsRead(), refusal ? refusal->status : 0};
}

TEST(RequestScannerTest, ReadsTheSameWhereverTheStreamIsCut)
{
    struct Case {
        const char *name;
        QByteArray stream;
        Outcome expected;
    };
    // The limits are 256 bytes for the head and 64 for the body. Chunk sizes are hexadecimal: 20
    // is 32 bytes and 21 is 33, together 65, so the size line alone is refused. With 256 blank
    // lines the 19-byte head after them still passes, so the two are not added up.
    const Case cases[] = {
        {"a body, then a head alone", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhelloGET /b HTTP/1.1\r\n\r\n", {2, 0}},
        {"bare line feeds", "GET /a HTTP/1.1\nHost: x\n\nGET /b HTTP/1.1\n\n", {2, 0}},
        {"blank lines between requests", "GET /a HTTP/1.1\r\n\r\n\r\n\r\nGET /b HTTP/1.1\r\n\r\n", {2, 0}},
        {"chunks and a trailer",
         "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n0\r\nX-T: 1\r\n\r\nGET /b HTTP/1.1\r\n\r\n",
         {2, 0}},
        {"declared body at the limit", "POST /a HTTP/1.1\r\nContent-Length: 64\r\n\r\n" + QByteArray(64, 'b'), {1, 0}},
        {"declared body past the limit", "POST /a HTTP/1.1\r\nContent-Length: 65\r\n\r\n", {0, 413}},
        {"chunks past the limit",
         "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n20\r\n" + QByteArray(32, 'b') + "\r\n21\r\n", {0, 413}},
        {"two different lengths", "POST /a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", {0, 400}},
        {"the same length twice", "POST /a HTTP/1.1\r\nContent-Length: 5\r\ncontent-length: 5\r\n\r\nhello", {0, 400}},
        {"a blank before the colon", "POST /a HTTP/1.1\r\nContent-Length : 5\r\n\r\nhello", {0, 400}},
        {"a length and chunks", "POST /a HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", {0, 400}},
        {"a chunk size with 0x", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n0\r\n\r\n", {0, 400}},
        {"blank lines past the head's limit", QByteArray(257, '\n') + "GET /a HTTP/1.1\r\n\r\n", {0, 431}},
        {"blank lines up to the head's limit", QByteArray(256, '\n') + "GET /a HTTP/1.1\r\n\r\n", {1, 0}},
        {"a signed length", "POST /a HTTP/1.1\r\nContent-Length: +5\r\n\r\nhello", {0, 400}},
        {"a chunk size that is no number", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", {0, 400}},
        {"a head past its limit", "GET /a HTTP/1.1\r\nX-Pad: " + QByteArray(300, 'p') + "\r\n\r\n", {0, 431}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The uncut stream goes first: a failure here concerns the parsing rule, a later one the
        // cutting.
        ASSERT_EQ(scanInPieces(c.stream, {}), c.expected);
        for (qsizetype cut = 1; cut < c.stream.size(); ++cut)
            ASSERT_EQ(scanInPieces(c.stream, {cut}), c.expected) << "cut at " << cut;
        // Three pieces, the middle one short: a line end or the blank line may come in pieces of one byte.
        for (qsizetype cut = 1; cut + 2 < c.stream.size(); ++cut)
            ASSERT_EQ(scanInPieces(c.stream, {cut, cut + 1, cut + 2}), c.expected) << "bytes at " << cut;
    }
}

TEST(RequestScannerTest, ByteByByteIsTheSameAsWhole)
{
    const QByteArray stream = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /b HTTP/1.1\r\nHost: h\r\n\r\n";
    QList<qsizetype> everyByte;
    for (qsizetype cut = 1; cut < stream.size(); ++cut)
        everyByte.append(cut);
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(scanInPieces(stream, everyByte), (Outcome{2, 0}));
}

} // namespace
