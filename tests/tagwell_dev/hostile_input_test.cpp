// Files made to break the readers, each given to the tool that reads it: every one ends with exit 1 and a
// message saying what was refused, never with a crash, and the tool stays within a modest amount of memory.
#include "tagwell_dev_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <quazip.h>
#include <quazipfile.h>

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// Far below what each of these files claims; above what the tool needs to read a fair file.
#ifdef TAGWELL_SANITIZED
// The instrumented tool's shadow memory and freed-block quarantine alone take about 900 MB; a bomb still
// needs gigabytes.
constexpr long kMaxResidentKb = 1536 * 1024;
#else
constexpr long kMaxResidentKb = 500 * 1024;
#endif

QByteArray deepArrays(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// The fixture's label document, with `node` as its only node when one is given, whose first node carries
// `extraKey` with `extraValue` (raw JSON, first among its keys).
QByteArray labelWith(const Json &node, const QByteArray &extraKey = {}, const QByteArray &extraValue = {})
{
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json"));
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    Json document = Json::parse(fixture.readAll().toStdString());
    if (!node.is_null())
        document["templates"] = Json::array({node});
    QByteArray text = QByteArray::fromStdString(document.dump());
    if (!extraKey.isEmpty())
        text.replace("\"templates\":[{", "\"templates\":[{\"" + extraKey + "\":" + extraValue + ",");
    return text;
}

// The fixture's label document as `edit` leaves it.
QByteArray labelEdited(const std::function<void(Json &)> &edit)
{
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json"));
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    Json document = Json::parse(fixture.readAll().toStdString());
    edit(document);
    return QByteArray::fromStdString(document.dump());
}

Json svgImageNode(int side)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\""
                            + std::to_string(side) + "\" viewBox=\"0 0 " + std::to_string(side) + " " + std::to_string(side)
                            + "\"><rect width=\"100%\" height=\"100%\" fill=\"black\"/></svg>";
    return Json{{"size", {{"width", 60.0}, {"height", 60.0}}}, {"offset", {{"x", 5.0}, {"y", 5.0}}},
                {"allow_resize", true}, {"allow_move", true}, {"ratio_box", true}, {"id", "big-svg"},
                {"version", "004"}, {"code", "image"}, {"type", "svg"}, {"content", svg}};
}

// An xlsx package of the given parts, each written whole or, for a generator, in pieces.
void writeXlsx(const QString &path, const QList<QPair<QString, QByteArray>> &parts,
               const std::function<void(QuaZipFile &)> &bigSharedStrings = {})
{
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    const QByteArray rels = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                            R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    const QByteArray book = R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                            R"(<sheets><sheet name="Bomb" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    QList<QPair<QString, QByteArray>> all = {{"xl/_rels/workbook.xml.rels", rels}, {"xl/workbook.xml", book}};
    all += parts;
    for (const auto &[name, bytes] : all) {
        QuaZipFile entry(&zip);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        entry.write(bytes);
        entry.close();
    }
    if (bigSharedStrings) {
        QuaZipFile entry(&zip);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/sharedStrings.xml"))));
        bigSharedStrings(entry);
        entry.close();
    }
    zip.close();
}

QByteArray sheet(const QByteArray &inside)
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + inside
           + "</worksheet>";
}

// A PDF file of the given objects (each "N 0 obj" to "endobj", numbered from 1, the first the catalogue)
// with a cross-reference table that points at each.
QByteArray pdfOf(const QList<QByteArray> &objects)
{
    QByteArray file = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype at = 0; at < objects.size(); ++at) {
        offsets.append(file.size());
        file += QByteArray::number(at + 1) + " 0 obj\n" + objects[at] + "\nendobj\n";
    }
    const qsizetype xref = file.size();
    file += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
    return file;
}

// One page whose content stream is `content` with the dictionary entries `entries`.
QByteArray pdfPageWith(const QByteArray &entries, const QByteArray &content)
{
    return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 86] /Contents 4 0 R >>",
                  "<< " + entries + " >>\nstream\n" + content + "\nendstream"});
}

// `bytes` zero bytes deflated, made a piece at a time.
QByteArray deflatedZeros(qint64 bytes)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (qint64 left = bytes; left >= 0; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        do {
            stream.next_out = reinterpret_cast<Bytef *>(piece.data());
            stream.avail_out = uInt(piece.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(piece.constData(), piece.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return out;
}

// Objects numbered from `first` packed into one deflated object stream.
QByteArray objectStream(int first, const QList<QByteArray> &objects)
{
    QByteArray header;
    QByteArray inside;
    for (qsizetype at = 0; at < objects.size(); ++at) {
        header += QByteArray::number(first + at) + ' ' + QByteArray::number(inside.size()) + ' ';
        inside += objects[at] + '\n';
    }
    const QByteArray plain = header + inside;
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
              uLong(plain.size()), 9);
    packed.truncate(qsizetype(size));
    return "<< /Type /ObjStm /N " + QByteArray::number(objects.size()) + " /First " + QByteArray::number(header.size())
           + " /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed
           + "\nendstream";
}

struct Case {
    const char *name;
    QString fileName;
    std::function<void(const QString &path)> write;
    QStringList args; // FILE and OUT stand for the file and an output path
    QString says;
    // render gives 2 when it has no image to write
    int exitCode = 1;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class HostileInput : public ::testing::TestWithParam<Case> {};

TEST_P(HostileInput, EndsWithAMessageNotACrash)
{
    const Case &c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(c.fileName);
    c.write(file);
    QStringList args;
    const QString settings = dir.filePath(QStringLiteral("settings.json"));
    if (QFile written(settings); written.open(QIODevice::WriteOnly))
        written.write(R"({"paper_width": 50.0, "paper_height": 30.0, "print_index": 0})");
    for (const QString &arg : c.args)
        args << (arg == QLatin1String("FILE") ? file : arg == QLatin1String("OUT") ? dir.filePath(QStringLiteral("out")) : arg == QLatin1String("DATA") ? dir.filePath(QStringLiteral("data")) : arg == QLatin1String("SETTINGS") ? settings : arg);
    const DevRun run = tagwellDev(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.left(2000).toStdString(); // -1 when it crashed
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.left(2000).toStdString();
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, kMaxResidentKb);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, HostileInput,
    ::testing::Values(
        Case{"tqz_deep_images", "deep.tqz",
             [](const QString &path) { writeBytes(path, R"({"title":"x","imagesStrings":)" + deepArrays(100000) + "}"); },
             {"tqz", "FILE", "-o", "OUT"}, "nested deeper than 256 levels at /imagesStrings/0/0"},
        Case{"tqz_number_beyond_double", "rnk.tqz",
             [](const QString &path) { writeBytes(path, R"({"title":"x","rnk":1e999})"); },
             {"tqz", "FILE", "-o", "OUT"}, "number out of range (1e999) at /rnk"},
        Case{"render_deep_node", "deep.json",
             [](const QString &path) { writeBytes(path, labelWith(Json(), "value", deepArrays(100000))); },
             {"render", "FILE", "--ppmm", "8", "-o", "OUT"}, "nested deeper than 256 levels at /templates/0/value/0", 2},
        Case{"roundtrip_deep_node", "deep.json",
             [](const QString &path) { writeBytes(path, labelWith(Json(), "value", deepArrays(100000))); },
             {"roundtrip", "FILE"}, "nested deeper than 256 levels"},
        Case{"save_label_deep_node", "deep.json",
             [](const QString &path) { writeBytes(path, labelWith(Json(), "value", deepArrays(100000))); },
             {"save-label", "FILE", "--data", "DATA"}, "nested deeper than 256 levels"},
        Case{"render_huge_svg", "svg.json",
             [](const QString &path) { writeBytes(path, labelWith(svgImageNode(40000))); },
             {"render", "FILE", "--ppmm", "8", "-o", "OUT"}, "big-svg: the SVG picture declares 40000 x 40000 pixels, beyond the render limit"},
        Case{"xls_damaged", "damaged.xls",
             [](const QString &path) {
                 // A fixture that once corrupted freexl's heap and ended the server.
                 ASSERT_TRUE(QFile::copy(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/data_source/damaged.xls"), path));
             },
             {"read-sheet", "FILE"}, "the workbook is damaged and cannot be read"},
        Case{"xlsx_far_cell", "far.xlsx",
             [](const QString &path) {
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml",
                                   sheet(R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c></row>)"
                                         R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row></sheetData>)")}});
             },
             {"read-sheet", "FILE"}, "the sheet Bomb is too large: it declares or reaches more than 2000000 cells"},
        Case{"xlsx_far_row", "far_row.xlsx",
             [](const QString &path) {
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml",
                                   sheet(R"(<sheetData><row r="2000000000"><c><v>1</v></c></row></sheetData>)")}});
             },
             {"read-sheet", "FILE"}, "the sheet Bomb is too large: it declares or reaches more than 2000000 cells"},
        Case{"xlsx_declared_dimension", "declared.xlsx",
             [](const QString &path) {
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml",
                                   sheet(R"(<dimension ref="A1:XFD1048576"/><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)")}});
             },
             {"read-sheet", "FILE"}, "the sheet Bomb is too large: it declares or reaches more than 2000000 cells"},
        Case{"xlsx_shared_strings_claim", "claim.xlsx",
             [](const QString &path) {
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml", sheet("<sheetData/>")},
                                  {"xl/sharedStrings.xml", R"(<sst count="2000000000" uniqueCount="2000000000"><si><t>a</t></si></sst>)"}});
             },
             {"read-sheet", "FILE"}, "shared strings claim more than"},
        Case{"xlsx_shared_strings_inflate", "inflate.xlsx",
             [](const QString &path) {
                 // 150 MB of text that deflates to well under a megabyte.
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml", sheet("<sheetData/>")}}, [](QuaZipFile &entry) {
                     entry.write(R"(<sst count="1" uniqueCount="1"><si><t>)");
                     const QByteArray chunk(1 << 20, 'a');
                     for (int i = 0; i < 150; ++i)
                         entry.write(chunk);
                     entry.write("</t></si></sst>");
                 });
             },
             {"read-sheet", "FILE"}, "xl/sharedStrings.xml inflates to more than 64 MB"},
        Case{"xlsx_nineteen_columns_a_million_rows", "rows.xlsx",
             [](const QString &path) {
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml",
                                   sheet(R"(<dimension ref="A1:S1000000"/><sheetData><row r="1000000"><c r="S1000000"><v>1</v></c></row></sheetData>)")}});
             },
             {"read-sheet", "FILE"}, "the sheet Bomb is too large: it declares or reaches more than 2000000 cells"},
        Case{"xlsx_one_shared_string_in_many_cells", "repeated.xlsx",
             [](const QString &path) {
                 // A megabyte of text named by 200 cells: 200 megabytes once every cell holds it.
                 QByteArray cells;
                 for (int row = 1; row <= 200; ++row)
                     cells += "<row r=\"" + QByteArray::number(row) + "\"><c t=\"s\"><v>0</v></c></row>";
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml", sheet("<sheetData>" + cells + "</sheetData>")},
                                  {"xl/sharedStrings.xml", "<sst><si><t>" + QByteArray(1 << 20, 'a') + "</t></si></sst>"}});
             },
             {"read-sheet", "FILE"}, "the sheet Bomb holds more than 32 million characters of text"},
        Case{"xlsx_inline_strings", "inline.xlsx",
             [](const QString &path) {
                 QByteArray cells;
                 for (int row = 1; row <= 40; ++row)
                     cells += "<row r=\"" + QByteArray::number(row) + "\"><c t=\"inlineStr\"><is><t>" + QByteArray(1 << 20, 'b')
                              + "</t></is></c></row>";
                 writeXlsx(path, {{"xl/worksheets/sheet1.xml", sheet("<sheetData>" + cells + "</sheetData>")}});
             },
             {"read-sheet", "FILE"}, "the sheet Bomb holds more than 32 million characters of text"},
        Case{"save_label_width_as_text", "width.json",
             [](const QString &path) { writeBytes(path, labelEdited([](Json &d) { d["schema"]["size"]["width"] = "150"; })); },
             {"save-label", "FILE", "--data", "DATA"}, "schema"},
        Case{"save_label_scale_as_text", "scale.json",
             [](const QString &path) { writeBytes(path, labelEdited([](Json &d) { d["schema"]["scale"] = "2"; })); },
             {"save-label", "FILE", "--data", "DATA"}, "schema"},
        Case{"save_label_columns_as_text", "columns.json",
             [](const QString &path) { writeBytes(path, labelEdited([](Json &d) { d["schema"]["column_count"] = "3"; })); },
             // The document's reader takes a column count it cannot read as absent, and the label is saved.
             {"save-label", "FILE", "--data", "DATA"}, "", 0},
        Case{"save_label_size_as_number", "size.json",
             [](const QString &path) { writeBytes(path, labelEdited([](Json &d) { d["schema"]["size"] = 5; })); },
             {"save-label", "FILE", "--data", "DATA"}, "schema"},
        Case{"save_label_node_size_as_number", "node.json",
             [](const QString &path) { writeBytes(path, labelEdited([](Json &d) { d["templates"][0]["size"] = 7; })); },
             {"save-label", "FILE", "--data", "DATA"}, "templates[0]"},
        Case{"pdf_page_tree_loop", "loop.pdf",
             [](const QString &path) {
                 writeBytes(path, pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                         "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"}));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "page tree loops back on itself"},
        Case{"pdf_page_tree_loop_behind_references", "loop_by_reference.pdf",
             [](const QString &path) {
                 writeBytes(path, pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids 4 0 R /Count 1 >>",
                                         "<< /Type /Pages /Parent 2 0 R /Kids 5 0 R /Count 1 >>", "[3 0 R]", "[2 0 R]"}));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "page tree loops back on itself"},
        Case{"pdf_page_tree_loop_in_an_object_stream", "loop_packed.pdf",
             [](const QString &path) {
                 // Objects 2 and 3 live in the object stream 4; the numbers they would have at the top are free.
                 writeBytes(path, pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "null", "null",
                                         objectStream(2, {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                          "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"})}));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "page tree loops back on itself"},
        Case{"pdf_page_count", "count.pdf",
             [](const QString &path) {
                 writeBytes(path, pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 2000000000 >>",
                                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 86] >>"}));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "declares 2000000000 pages, more than 100000"},
        Case{"pdf_shared_kids", "shared.pdf",
             [](const QString &path) {
                 // Forty levels whose two kids are the same node: 2 to the 40th pages from 42 objects.
                 QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
                 for (int level = 2; level <= 41; ++level) {
                     const QByteArray kid = QByteArray::number(level + 1) + " 0 R";
                     objects.append("<< /Type /Pages /Kids [" + kid + " " + kid + "] /Count 2 >>");
                 }
                 objects.append("<< /Type /Page /MediaBox [0 0 144 86] >>");
                 writeBytes(path, pdfOf(objects));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "has more than 100000 pages"},
        Case{"pdf_declared_stream", "declared.pdf",
             [](const QString &path) { writeBytes(path, pdfPageWith("/Length 2000000000", "0 0 m 10 10 l S")); },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "holds a stream of more than 128 MB"},
        Case{"pdf_inflating_stream", "inflating.pdf",
             [](const QString &path) {
                 const QByteArray bomb = deflatedZeros(256LL << 20);
                 writeBytes(path, pdfPageWith("/Length " + QByteArray::number(bomb.size()) + " /Filter /FlateDecode", bomb));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "holds a stream of more than 128 MB"},
        Case{"pdf_inflating_stream_behind_hexadecimal", "hex_inflating.pdf",
             [](const QString &path) {
                 const QByteArray bomb = deflatedZeros(256LL << 20).toHex() + '>';
                 writeBytes(path, pdfPageWith("/Length " + QByteArray::number(bomb.size()) + " /Filter [/AHx /Fl]", bomb));
             },
             {"pdf-labels", "FILE", "--settings", "SETTINGS", "--out", "OUT"}, "holds a stream of more than 128 MB"},
        Case{"csv_line_feeds", "lf.csv",
             [](const QString &path) { writeBytes(path, "a,b\n" + QByteArray(30 << 20, '\n')); },
             {"read-sheet", "FILE"}, "the sheet lf is too large: it declares or reaches more than 2000000 cells"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
