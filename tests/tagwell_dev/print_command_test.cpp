// tagwell-dev print run as a shell runs it; the job files are read back by a TSPL reader of its own and
// the labels' barcodes decoded from the bitmaps the printer would print.
#include "tagwell_dev_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/zxing_read.h"

#include <zlib.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace print_command_test {

QString fixture(const char *name)
{
    return qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/" + name;
}

QByteArray inflated(const QByteArray &data)
{
    QByteArray out(1 << 22, '\0');
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &length, reinterpret_cast<const Bytef *>(data.constData()),
                   uLong(data.size())) != Z_OK)
        return {};
    out.truncate(qsizetype(length));
    return out;
}

// Every BITMAP of a TSPL stream as a picture: "BITMAP x,y,width bytes,height,mode," and the rows, 0 = black,
// or with mode 3 "...,3,length," and one zlib stream of rows with 1 = black.
QList<QImage> bitmaps(const QByteArray &stream)
{
    QList<QImage> pictures;
    for (qsizetype at = stream.indexOf("BITMAP "); at >= 0; at = stream.indexOf("BITMAP ", at + 1)) {
        qsizetype cursor = at + 7;
        const auto number = [&] {
            const qsizetype comma = stream.indexOf(',', cursor);
            const int value = stream.mid(cursor, comma - cursor).toInt();
            cursor = comma + 1;
            return value;
        };
        number(); // x
        number(); // y
        const int widthBytes = number();
        const int height = number();
        const bool compressed = number() == 3;
        const QByteArray rows = compressed ? inflated(stream.mid(cursor, number()))
                                           : stream.mid(cursor, qsizetype(widthBytes) * height);
        if (rows.size() < qsizetype(widthBytes) * height)
            return {};
        QImage picture(widthBytes * 8, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < widthBytes * 8; ++x) {
                const bool bit = uchar(rows.at(y * widthBytes + x / 8)) & (0x80 >> (x % 8));
                picture.setPixel(x, y, (compressed ? bit : !bit) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        pictures << picture;
    }
    return pictures;
}

QByteArray jobFile(const QString &dir)
{
    const QStringList files = QDir(dir).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"job-1.bin"}));
    QFile file(QDir(dir).filePath("job-1.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tea label with its barcode made an EAN-13 of fixed content, unless bound to the rows' Code column.
QString eanLabel(const QString &dir, const std::string &content, bool bound)
{
    QFile source(fixture("tea_label.json"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    auto json = nlohmann::ordered_json::parse(source.readAll().toStdString());
    for (auto &node : json["templates"]) {
        if (node["code"] != "barcode")
            continue;
        node["type"] = "CodeEAN13";
        node["lv_type"] = {{"type", "CodeEAN13"}, {"name", "EAN13"}, {"max_length", 13}, {"min_length", 13}};
        node["content"] = content;
        node["var_value"] = content;
        node["is_link_variable"] = bound;
    }
    QFile file(QDir(dir).filePath("ean_label.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(json.dump()));
    return file.fileName();
}

// The tea label as `edit` leaves its nodes (its text, then its Code 128 "code"), written into dir.
QString teaLabel(const QString &dir, const std::function<void(nlohmann::ordered_json &templates)> &edit)
{
    QFile source(fixture("tea_label.json"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    auto json = nlohmann::ordered_json::parse(source.readAll().toStdString());
    edit(json["templates"]);
    // The code shows its content, bound to no column.
    for (auto &node : json["templates"])
        if (node["code"] == "barcode")
            node["var_value"] = node["content"];
    QFile file(QDir(dir).filePath("tea_edited.json"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(json.dump()));
    return file.fileName();
}

// The editor's error badge is this red.
bool showsTheBadge(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) == qRgb(0xF4, 0x43, 0x36))
                return true;
    return false;
}

} // namespace print_command_test

using namespace print_command_test;

TEST(TagwellDevPrint, OneLabelTwoCopiesReadsBackAsTheLabel)
{
    QTemporaryDir out;
    const DevRun run = tagwellDev({"print", fixture("tea_label.json"), "--copies", "2", "--config",
                                fixture("printer_203.json"), "--out", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray stream = jobFile(out.path());
    EXPECT_TRUE(stream.startsWith("SIZE 40 mm,30 mm\r\n"));
    EXPECT_EQ(stream.count("PRINT 1,2\r\n"), 1);
    const QList<QImage> pictures = bitmaps(stream);
    ASSERT_EQ(pictures.size(), 1);
    // 40 x 30 mm at 8 dots/mm inside a 1 mm margin.
    EXPECT_EQ(pictures.first().size(), QSize(304, 224));
    EXPECT_EQ(barcodeOf(pictures.first()), "40063813");
}

TEST(TagwellDevPrint, TwentyCsvRowsGiveTwentyPages)
{
    QTemporaryDir out;
    const DevRun run = tagwellDev({"print", fixture("tea_label.json"), "--rows", fixture("tea_rows.csv"), "--config",
                                fixture("printer_203.json"), "--out", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray stream = jobFile(out.path());
    EXPECT_EQ(stream.count("PRINT 1,1\r\n"), 20);
    const QList<QImage> pictures = bitmaps(stream);
    ASSERT_EQ(pictures.size(), 20);
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(barcodeOf(pictures[row]), std::to_string(40063813 + row)) << "row " << row;
}

// Every label of a row job carries both its codes, each decoding to its row's content: the label is drawn
// for the printer at its own dots, 50 x 30 mm at 8 dots/mm inside the 1 mm margin.
TEST(TagwellDevPrint, EveryRowsCodesDecodeFromThePrintedBitmaps)
{
    QTemporaryDir out;
    QFile csv(out.filePath("rows.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Name,Code,Link\r\n");
    constexpr int kRows = 40;
    for (int row = 0; row < kRows; ++row)
        csv.write(QStringLiteral("Tea %1,%2,https://example.org/p/%1\r\n").arg(row).arg(40063813 + row).toUtf8());
    csv.close();
    const DevRun run = tagwellDev({"print", fixture("road_label.json"), "--rows", csv.fileName(), "--config",
                                   fixture("printer_203.json"), "--out", out.filePath("job")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QImage> pictures = bitmaps(jobFile(out.filePath("job")));
    ASSERT_EQ(pictures.size(), kRows);
    for (int row = 0; row < kRows; ++row) {
        EXPECT_EQ(pictures[row].size(), QSize(384, 224));
        // The Code 128 lies left of x = 246, the QR code right of it.
        std::set<std::string> read;
        for (const QImage &half : {pictures[row].copy(0, 0, 246, 224), pictures[row].copy(246, 0, 138, 224)})
            read.insert(barcodeOf(half));
        EXPECT_EQ(read, (std::set<std::string>{std::to_string(40063813 + row),
                                               "https://example.org/p/" + std::to_string(row)}))
            << "row " << row;
    }
}

// The same rows through the system printers' road: the folder target writes each page as a picture, in
// the rows' order although several render at once.
TEST(TagwellDevPrint, CsvRowsOnTheSystemPrinterGiveTheirPagesInOrder)
{
    QTemporaryDir out;
    const DevRun run = tagwellDev({"print", fixture("tea_label.json"), "--rows", fixture("tea_rows.csv"),
                                   "--system-printer", "--out", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pages = QDir(out.path()).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 20);
    for (int row = 0; row < 20; ++row) {
        const QImage page(QDir(out.path()).filePath(pages[row]));
        // 40 x 30 mm at 12 px/mm.
        EXPECT_EQ(page.size(), QSize(480, 360)) << "row " << row;
        EXPECT_EQ(barcodeOf(page.convertToFormat(QImage::Format_RGB32)), std::to_string(40063813 + row)) << "row " << row;
    }
}

// The print library takes sixteen bits of copies: more are refused with the limit named, where they would
// have been cut to what fits. Within it, the pages the command reports are the pages the folder holds.
TEST(TagwellDevPrint, CopiesBeyondTheSystemPrintersLimitAreRefusedAndPagesWrittenArePagesReported)
{
    QTemporaryDir out;
    for (const char *copies : {"65536", "65537"}) {
        const DevRun refused = tagwellDev({"print", fixture("tea_label.json"), "--copies", copies, "--system-printer",
                                           "--out", out.path()});
        EXPECT_NE(refused.exitCode, 0) << copies;
        EXPECT_TRUE(refused.err.contains("65,535")) << refused.err.toStdString();
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }

    const DevRun run = tagwellDev({"print", fixture("tea_label.json"), "--copies", "3", "--system-printer", "--out",
                                   out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const qsizetype written = QDir(out.path()).entryList({"*.png"}, QDir::Files).size();
    EXPECT_EQ(written, 3);
    EXPECT_TRUE(run.out.contains(QStringLiteral("%1 pages written").arg(written))) << run.out.toStdString();
}

TEST(TagwellDevPrint, BadInputWritesNothing)
{
    QTemporaryDir scratch;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(scratch.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString label = fixture("tea_label.json");
    const QString config = fixture("printer_203.json");
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{label, "--config", write("dpi600.json", R"({"dpi":"600"})")}, "dpi \"600\""},
        {{scratch.filePath("missing.json"), "--config", config}, "cannot read"},
        {{write("broken.json", "{\"schema\":"), "--config", config}, "broken.json"},
        {{label, "--config", write("list.json", "[1]")}, "not a JSON object"},
        {{label, "--rows", write("open.csv", "Name,Code\r\n\"Tea,1\r\n"), "--config", config}, "quoted field"},
        {{label, "--rows", write("other.csv", "Colour,Size\r\nred,3\r\n"), "--config", config}, "named like a variable"},
    };
    for (const auto &c : cases) {
        QTemporaryDir out;
        const DevRun run = tagwellDev(QStringList{"print"} + c.args + QStringList{"--out", out.path()});
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_EQ(run.err.count("tagwell-dev print:"), 1) << run.err.toStdString();
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << c.message;
    }
}

// A barcode whose content its symbology refuses stops the print before anything is sent, naming the element and
// the symbology's own words, on both roads; --force prints it as the user was warned.
TEST(TagwellDevPrint, ABarcodeItsSymbologyRefusesStopsThePrintNamingItUnlessForced)
{
    QTemporaryDir scratch;
    const QString label = eanLabel(scratch.path(), "ABC", false);
    const QStringList roads[] = {{"--config", fixture("printer_203.json")}, {"--system-printer"}};
    for (const QStringList &road : roads) {
        SCOPED_TRACE(road.join(' ').toStdString());
        QTemporaryDir refused;
        const DevRun stopped = tagwellDev(QStringList{"print", label} + road + QStringList{"--out", refused.path()});
        EXPECT_EQ(stopped.exitCode, 1);
        EXPECT_TRUE(stopped.err.contains("barcode \"code\" (EAN13) cannot be printed")) << stopped.err.toStdString();
        EXPECT_TRUE(stopped.err.contains("Invalid character in data")) << stopped.err.toStdString();
        EXPECT_TRUE(stopped.err.contains("--force")) << stopped.err.toStdString();
        EXPECT_TRUE(QDir(refused.path()).entryList(QDir::Files).isEmpty());

        QTemporaryDir forced;
        const DevRun printed =
            tagwellDev(QStringList{"print", label, "--force"} + road + QStringList{"--out", forced.path()});
        EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        EXPECT_EQ(QDir(forced.path()).entryList(QDir::Files).size(), 1);
    }
}

// Of data rows, the first row that cannot print is named with its row; the rows that can print read back.
TEST(TagwellDevPrint, ARowWhoseBarcodeCannotPrintIsNamedByItsRow)
{
    QTemporaryDir scratch;
    const QString label = eanLabel(scratch.path(), "4006381333931", true);
    QFile csv(scratch.filePath("rows.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("Name,Code\r\nTea,4006381333931\r\nCoffee,12345\r\nCocoa,ABC\r\n");
    csv.close();
    QTemporaryDir out;
    const DevRun stopped = tagwellDev({"print", label, "--rows", csv.fileName(), "--config",
                                       fixture("printer_203.json"), "--out", out.path()});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.err.contains("2 of 3 labels")) << stopped.err.toStdString();
    EXPECT_TRUE(stopped.err.contains("(row 2)")) << stopped.err.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    const DevRun printed = tagwellDev({"print", label, "--rows", csv.fileName(), "--force", "--config",
                                       fixture("printer_203.json"), "--out", out.path()});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QList<QImage> pictures = bitmaps(jobFile(out.path()));
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_EQ(barcodeOf(pictures[0]), "4006381333931");
}

// A run without --data keeps its stores in a support folder of its own, and nothing of it is left once the run
// ended, whether it printed or refused, on either road: the stores' last writes go before the folder does.
TEST(TagwellDevPrint, ARunLeavesNoSupportFolderBehind)
{
    QTemporaryDir scratch;
    const QString refusedLabel = eanLabel(scratch.path(), "ABC", false);
    const QString label = fixture("tea_label.json");
    const QString config = fixture("printer_203.json");
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{label, "--config", config}, 0},
        {{label, "--rows", fixture("tea_rows.csv"), "--config", config}, 0},
        {{label, "--system-printer"}, 0},
        {{refusedLabel, "--config", config}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Wherever the run may put its temporary folders.
        QTemporaryDir temporary;
        QProcessEnvironment environment;
        environment.insert("TMPDIR", temporary.path());
        environment.insert("XDG_RUNTIME_DIR", temporary.path());
        QTemporaryDir out;
        const DevRun run = tagwellDev(QStringList{"print"} + c.args + QStringList{"--out", out.path()}, environment);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("QTemporaryDir")) << run.err.toStdString();
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(", "),
                  QString());
    }
}

// A Code 128 longer than the 80 characters its type allows is refused before anything prints, on both roads, as
// content its symbology refuses is, however long (4 MiB included, which would not draw at all); printed anyway,
// the label goes without it, never with the editor's error badge in its place.
TEST(TagwellDevPrint, ACode128BeyondItsLengthIsRefusedAndOneThatFailsToDrawFailsTheRun)
{
    QTemporaryDir scratch;
    const QStringList roads[] = {{"--config", fixture("printer_203.json")}, {"--system-printer"}};
    for (const int length : {3000, 4 << 20}) {
        const QString label = teaLabel(scratch.path(), [&](nlohmann::ordered_json &nodes) {
            nodes[1]["content"] = std::string(std::size_t(length), '7');
        });
        for (const QStringList &road : roads) {
            SCOPED_TRACE(road.join(' ').toStdString() + " " + std::to_string(length));
            QTemporaryDir refused;
            const DevRun stopped = tagwellDev(QStringList{"print", label} + road + QStringList{"--out", refused.path()});
            EXPECT_EQ(stopped.exitCode, 1);
            EXPECT_TRUE(stopped.err.contains(QStringLiteral("barcode \"code\" (CODE128) cannot be printed: %1 characters, "
                                                            "more than the 80 its type allows")
                                                 .arg(length)))
                << stopped.err.left(400).toStdString();
            EXPECT_TRUE(QDir(refused.path()).entryList(QDir::Files).isEmpty());
        }
    }
    const QString label = teaLabel(scratch.path(), [](nlohmann::ordered_json &nodes) {
        nodes[1]["content"] = std::string(3000, '7');
    });
    QTemporaryDir forced;
    const DevRun printed =
        tagwellDev({"print", label, "--force", "--system-printer", "--out", forced.path()});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QStringList pages = QDir(forced.path()).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(pages.size(), 1);
    const QImage page(QDir(forced.path()).filePath(pages.first()));
    EXPECT_EQ(barcodeOf(page.convertToFormat(QImage::Format_RGB32)), "<none>") << "no bars a scanner would misread";
    EXPECT_FALSE(showsTheBadge(page));
}

// An element that cannot be drawn (a picture beyond the render limit) would leave a hole or a badge where it
// belongs: the run fails on both roads, naming the element, and nothing is written.
TEST(TagwellDevPrint, AnElementThatFailsToDrawFailsTheRunNamingIt)
{
    QTemporaryDir scratch;
    const QString label = teaLabel(scratch.path(), [](nlohmann::ordered_json &nodes) {
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40000\" height=\"40000\" "
                                "viewBox=\"0 0 40000 40000\"><rect width=\"100%\" height=\"100%\"/></svg>";
        nodes.push_back({{"size", {{"width", 20.0}, {"height", 20.0}}}, {"offset", {{"x", 90.0}, {"y", 60.0}}},
                         {"allow_resize", true}, {"allow_move", true}, {"ratio_box", true}, {"id", "big-svg"},
                         {"version", "004"}, {"code", "image"}, {"type", "svg"}, {"content", svg}});
    });
    const QStringList roads[] = {{"--config", fixture("printer_203.json")}, {"--system-printer"}};
    for (const QStringList &road : roads) {
        SCOPED_TRACE(road.join(' ').toStdString());
        QTemporaryDir out;
        const DevRun run = tagwellDev(QStringList{"print", label, "--force"} + road + QStringList{"--out", out.path()});
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("big-svg")) << run.err.toStdString();
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }
}

// The scripted printer's record on a full disk (a tiny file system mounted for the run alone): the record it
// could not keep fails the run with the reason, and no job file is left, where it once said "4096 bytes written".
TEST(TagwellDevPrint, AFullDiskUnderThePrintersRecordFailsTheRun)
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {"-rm", "true"});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no mount namespace of its own here";
    QTemporaryDir out;
    QProcess run;
    // A page of the job is more than the 4 KiB the file system holds.
    run.start(QStringLiteral("unshare"),
              {"-rm", "sh", "-c", "mount -t tmpfs -o size=4k tmpfs \"$1\" && shift && exec \"$@\"", "sh", out.path(),
               QStringLiteral(TAGWELL_DEV_PROGRAM), "print", fixture("tea_label.json"), "--rows", fixture("tea_rows.csv"),
               "--config", fixture("printer_203.json"), "--out", out.path()});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 1) << QString::fromUtf8(run.readAllStandardOutput()).toStdString();
    EXPECT_TRUE(err.contains("could not be kept")) << err.toStdString();
    EXPECT_TRUE(err.contains("No space left on device")) << err.toStdString();
}
