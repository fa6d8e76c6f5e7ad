#include "print/pdf_structure_check.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <cctype>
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
    // "/Kids N 0 R": the kids are the array object N.
    std::optional<int> kidsObject;
    bool inner = false; // a page tree node with kids, not a page
};

struct Scan {
    QHash<int, Node> nodes;
    // The references of every object that is an array, for kids given by reference.
    QHash<int, QList<int>> arrays;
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
        static const QRegularExpression kidsObject(QStringLiteral("/Kids\\s+(\\d+)\\s+\\d+\\s+R"));
        static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+\\d+\\s+R"));
        static const QRegularExpression pages(QStringLiteral("/Type\\s*/Pages\\b"));
        static const QRegularExpression count(QStringLiteral("/Count\\s+(\\d+)"));
        const QString text = QString::fromLatin1(bytes);
        const auto references = [&](const QString &list) {
            QList<int> found;
            for (auto it = reference.globalMatch(list); it.hasNext();)
                found.append(it.next().captured(1).toInt());
            return found;
        };
        if (const QString body = text.trimmed(); body.startsWith(QLatin1Char('['))) {
            const qsizetype end = body.indexOf(QLatin1Char(']'));
            scan_.arrays.insert(number, references(end < 0 ? body.mid(1) : body.mid(1, end - 1)));
        }
        Node node;
        if (const QRegularExpressionMatch list = kids.match(text); list.hasMatch()) {
            node.inner = true;
            node.kids = references(list.captured(1));
        } else if (const QRegularExpressionMatch object = kidsObject.match(text); object.hasMatch()) {
            node.inner = true;
            node.kidsObject = object.captured(1).toInt();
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
        static const QRegularExpression filters(QStringLiteral("/Filter\\s*(\\[[^\\]]*\\]|/[A-Za-z0-9]+)"));
        static const QRegularExpression name(QStringLiteral("/([A-Za-z0-9]+)"));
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
        // The filters in the order they decode; those read here are hexadecimal text and deflate, each taken
        // in turn. A chain with any other filter is left to the library.
        QStringList chain;
        if (const QRegularExpressionMatch given = filters.match(dictionary); given.hasMatch()) {
            for (auto it = name.globalMatch(given.captured(1)); it.hasNext();)
                chain.append(it.next().captured(1));
        }
        const bool objects = objectStreamType.match(dictionary).hasMatch();
        const qint64 most = objects ? kObjectStreamBytes : PdfStructureCheck::kMaxStreamBytes;
        QByteArray decoded;
        QByteArrayView current = data;
        for (qsizetype at = 0; at < chain.size(); ++at) {
            const QString &filter = chain[at];
            const bool last = at + 1 == chain.size();
            if (filter == QLatin1String("AHx") || filter == QLatin1String("ASCIIHexDecode")) {
                decoded = fromHex(current);
            } else if (filter == QLatin1String("Fl") || filter == QLatin1String("FlateDecode")) {
                QByteArray kept;
                const bool keep = !last || objects;
                const qint64 size = inflated(current, keep ? most : PdfStructureCheck::kMaxStreamBytes,
                                             keep ? &kept : nullptr);
                if (size > PdfStructureCheck::kMaxStreamBytes) {
                    tooLarge(size);
                    return;
                }
                if (keep && size > most)
                    return;
                decoded = std::move(kept);
            } else {
                return;
            }
            current = decoded;
        }
        if (objects)
            objectStream(current.toByteArray(), integerAfter(dictionary, count).value_or(0),
                         integerAfter(dictionary, first).value_or(0));
    }

    // Hexadecimal text as bytes: blanks are skipped, ">" ends it, an odd last digit is followed by 0.
    static QByteArray fromHex(QByteArrayView text)
    {
        QByteArray bytes;
        bytes.reserve(text.size() / 2 + 1);
        int high = -1;
        for (const char c : text) {
            if (c == '>')
                break;
            const int digit = std::isxdigit(static_cast<unsigned char>(c))
                                  ? (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10)
                                  : -1;
            if (digit < 0)
                continue;
            if (high < 0) {
                high = digit;
            } else {
                bytes.append(char(high << 4 | digit));
                high = -1;
            }
        }
        if (high >= 0)
            bytes.append(char(high << 4));
        return bytes;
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
    if (!scan.refusal.isEmpty())
        return scan.refusal;
    for (Node &node : scan.nodes) {
        if (node.kidsObject)
            node.kids = scan.arrays.value(*node.kidsObject);
    }
    return walk(scan.nodes);
}
