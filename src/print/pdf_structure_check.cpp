#include "print/pdf_structure_check.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

// A dictionary longer than this is not read (the library meets it as it is).
constexpr qsizetype kDictionaryBytes = 64 * 1024;
// Object streams are inflated and their objects read when they are no larger than this.
constexpr qint64 kObjectStreamBytes = 16LL * 1024 * 1024;

struct Node {
    QList<int> kids;
    bool inner = false; // a page tree node with kids, not a page
};

struct Scan {
    QHash<int, Node> nodes;
    QString refusal;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

std::optional<qint64> integerAfter(const QString &dictionary, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(dictionary);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    return ok ? std::optional(value) : std::optional(std::numeric_limits<qint64>::max());
}

// Inflates a zlib stream, counting what comes out; keeps it when `kept` is given and it fits `most`.
// The number of bytes it inflates to, stopping once past `most`.
qint64 inflated(QByteArrayView data, qint64 most, QByteArray *kept)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= most) {
        stream.next_out = reinterpret_cast<Bytef *>(piece.data());
        stream.avail_out = uInt(piece.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const qint64 produced = piece.size() - stream.avail_out;
        if (produced == 0 && status == Z_BUF_ERROR)
            break;
        total += produced;
        if (kept && total <= most)
            kept->append(piece.constData(), qsizetype(produced));
    }
    inflateEnd(&stream);
    return total;
}

class Scanner {
public:
    explicit Scanner(Scan &scan) : scan_(scan) {}

    // Reads every "N G obj" in `bytes`; nested tells it is an object stream's inside.
    void objects(QByteArrayView bytes)
    {
        for (qsizetype at = bytes.indexOf("obj"); at >= 0 && scan_.refusal.isEmpty(); at = bytes.indexOf("obj", at + 3)) {
            const std::optional<int> number = objectNumber(bytes, at);
            if (!number)
                continue;
            at = object(*number, bytes, at + 3);
        }
    }

    // The objects of an object stream: N pairs of number and offset, then the objects from First on.
    void objectStream(const QByteArray &data, qint64 count, qint64 first)
    {
        const QList<QByteArray> header = data.left(std::clamp<qint64>(first, 0, data.size())).simplified().split(' ');
        if (count < 0 || first < 0 || first > data.size() || header.size() < count * 2)
            return;
        for (qint64 at = 0; at < count && scan_.refusal.isEmpty(); ++at) {
            const int number = header[at * 2].toInt();
            const qint64 begin = first + header[at * 2 + 1].toLongLong();
            const qint64 end = at + 1 < count ? first + header[(at + 1) * 2 + 1].toLongLong() : data.size();
            if (begin < first || end < begin || end > data.size())
                return;
            dictionary(number, QByteArrayView(data).sliced(begin, std::min<qint64>(end - begin, kDictionaryBytes)));
        }
    }

private:
    // "N G obj" ends at `keyword`: N, or none when the keyword is part of something else ("endobj").
    static std::optional<int> objectNumber(QByteArrayView bytes, qsizetype keyword)
    {
        if (keyword + 3 < bytes.size() && !isSpace(bytes[keyword + 3]) && bytes[keyword + 3] != '<' && bytes[keyword + 3] != '[')
            return std::nullopt;
        qsizetype at = keyword;
        const auto skip = [&](auto predicate) {
            const qsizetype from = at;
            while (at > 0 && predicate(bytes[at - 1]))
                --at;
            return from - at;
        };
        if (skip(isSpace) == 0 || skip(isDigit) == 0 || skip(isSpace) == 0)
            return std::nullopt;
        const qsizetype end = at;
        if (skip(isDigit) == 0 || end - at > 9 || (at > 0 && !isSpace(bytes[at - 1])))
            return std::nullopt;
        return bytes.sliced(at, end - at).toByteArray().toInt();
    }

    // Reads the object after its "obj"; where the scan goes on. Its dictionary is looked for within a window,
    // so a file of many objects without an end is still read in one pass.
    qsizetype object(int number, QByteArrayView bytes, qsizetype from)
    {
        const QByteArrayView window = bytes.sliced(from, std::min(kDictionaryBytes, bytes.size() - from));
        const qsizetype end = window.indexOf("endobj");
        qsizetype stream = window.indexOf("stream");
        if (stream >= 0 && end >= 0 && stream > end)
            stream = -1;
        const qsizetype dictionaryEnd = stream >= 0 ? stream : end >= 0 ? end : window.size();
        const QString text = dictionary(number, window.first(dictionaryEnd));
        if (stream < 0)
            return from + dictionaryEnd;
        qsizetype data = from + stream + 6;
        if (data < bytes.size() && bytes[data] == '\r')
            ++data;
        if (data < bytes.size() && bytes[data] == '\n')
            ++data;
        const qsizetype dataEnd = bytes.indexOf("endstream", data);
        streamData(text, bytes.sliced(data, (dataEnd < 0 ? bytes.size() : dataEnd) - data));
        return dataEnd < 0 ? bytes.size() : dataEnd;
    }

    QString dictionary(int number, QByteArrayView bytes)
    {
        static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
        static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
        static const QRegularExpression pages(QStringLiteral("/Type\\s*/Pages\\b"));
        static const QRegularExpression count(QStringLiteral("/Count\\s+(\\d+)"));
        const QString text = QString::fromLatin1(bytes);
        Node node;
        if (const QRegularExpressionMatch list = kids.match(text); list.hasMatch()) {
            node.inner = true;
            for (auto it = reference.globalMatch(list.captured(1)); it.hasNext();)
                node.kids.append(it.next().captured(1).toInt());
        }
        if (pages.match(text).hasMatch()) {
            node.inner = true;
            if (const auto declared = integerAfter(text, count); declared && *declared > PdfStructureCheck::kMaxPages)
                scan_.refusal = QStringLiteral("The PDF file declares %1 pages, more than %2.")
                                    .arg(*declared)
                                    .arg(PdfStructureCheck::kMaxPages);
        }
        if (node.inner)
            scan_.nodes.insert(number, node);
        return text;
    }

    void streamData(const QString &dictionary, QByteArrayView data)
    {
        static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(?!\\s+\\d+\\s+R)"));
        static const QRegularExpression flate(QStringLiteral("/Filter\\s*\\[?\\s*/(FlateDecode|Fl)\\b"));
        static const QRegularExpression objectStreamType(QStringLiteral("/Type\\s*/ObjStm\\b"));
        static const QRegularExpression count(QStringLiteral("/N\\s+(\\d+)"));
        static const QRegularExpression first(QStringLiteral("/First\\s+(\\d+)"));
        const auto tooLarge = [this](qint64 bytes) {
            scan_.refusal = QStringLiteral("The PDF file holds a stream of more than %1 MB (%2 bytes or more).")
                                .arg(PdfStructureCheck::kMaxStreamBytes / (1024 * 1024))
                                .arg(bytes);
        };
        if (const auto declared = integerAfter(dictionary, length); declared && *declared > PdfStructureCheck::kMaxStreamBytes) {
            tooLarge(*declared);
            return;
        }
        if (data.size() > PdfStructureCheck::kMaxStreamBytes) {
            tooLarge(data.size());
            return;
        }
        if (!flate.match(dictionary).hasMatch())
            return;
        const bool objects = objectStreamType.match(dictionary).hasMatch();
        QByteArray kept;
        const qint64 size = inflated(data, objects ? kObjectStreamBytes : PdfStructureCheck::kMaxStreamBytes,
                                     objects ? &kept : nullptr);
        if (size > PdfStructureCheck::kMaxStreamBytes) {
            tooLarge(size);
            return;
        }
        if (objects && size <= kObjectStreamBytes)
            objectStream(kept, integerAfter(dictionary, count).value_or(0), integerAfter(dictionary, first).value_or(0));
    }

    Scan &scan_;
};

// Walks the page tree from every inner node: a kid met again on the way down is a loop; the pages below a
// node are counted once per node, so a tree whose nodes share kids (2 to the power of its depth pages) is
// counted without walking each page.
QString walk(const QHash<int, Node> &nodes)
{
    enum class Mark { none, open, done };
    QHash<int, Mark> marks;
    QHash<int, qint64> pages;
    for (auto root = nodes.cbegin(); root != nodes.cend(); ++root) {
        if (marks.value(root.key()) != Mark::none)
            continue;
        std::vector<std::pair<int, qsizetype>> path{{root.key(), 0}};
        marks[root.key()] = Mark::open;
        while (!path.empty()) {
            auto &[number, next] = path.back();
            const Node &node = nodes[number];
            if (next < node.kids.size()) {
                const int kid = node.kids[next++];
                const Mark mark = marks.value(kid);
                if (mark == Mark::open)
                    return QStringLiteral("The PDF file's page tree loops back on itself (object %1).").arg(kid);
                if (mark == Mark::none && nodes.contains(kid)) {
                    marks[kid] = Mark::open;
                    path.emplace_back(kid, 0);
                }
                continue;
            }
            qint64 below = 0;
            for (const int kid : node.kids)
                below += nodes.contains(kid) ? pages.value(kid) : 1;
            if (below > PdfStructureCheck::kMaxPages)
                return QStringLiteral("The PDF file has more than %1 pages.").arg(PdfStructureCheck::kMaxPages);
            pages[number] = below;
            marks[number] = Mark::done;
            path.pop_back();
        }
    }
    return {};
}

} // namespace

QString PdfStructureCheck::check(const QByteArray &bytes)
{
    Scan scan;
    Scanner(scan).objects(bytes);
    return scan.refusal.isEmpty() ? walk(scan.nodes) : scan.refusal;
}
