/*
 * Runs the tagwell-dev program as a child process through tagwellDev and judges it by its exit
 * code, its two output streams and the files it leaves. Wrong arguments and a refused API host are
 * expected to end with 2, while input that can't be used, such as a locked PDF or an unsupported
 * dpi, ends with 1. A child that crashes is reported as -1, so it can't pass for either refusal.
 * Tests that need files build them in a temporary folder of their own, and two also read fixtures
 * from the folder named by TAGWELL_FIXTURES. The process environment is the one thing the tests
 * share, and the API host test changes it for a single run.
 */
#include "tagwell_dev_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

// The commands are read from the program's own help, so a newly listed command is tested here
// without any change to this test.
TEST(TagwellDev, EveryCommandAnswersHelpAndRefusesWrongArguments)
{
    const DevRun list = tagwellDev({"--help"});
    ASSERT_EQ(list.exitCode, 0);
    QStringList commands;
    // Takes a help line indented by exactly two spaces and captures its first word, which must be
    // followed by a space. Without the multiline option, ^ would match only at the start of the
    // whole text.
    static const QRegularExpression commandLine(QStringLiteral("^  (\\S+) "), QRegularExpression::MultilineOption);
    for (auto it = commandLine.globalMatch(list.out); it.hasNext();)
        commands << it.next().captured(1);
    // If the help layout changed and nothing matched, the loop below would pass without testing a
    // command; this stops that.
    ASSERT_GE(commands.size(), 4) << list.out.toStdString();

    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        const QString usage = QStringLiteral("usage: tagwell-dev ") + command;
        for (const char *help : {"--help", "-h"}) {
            const DevRun run = tagwellDev({command, help});
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_TRUE(run.out.startsWith(usage)) << run.out.toStdString();
        }
        // The unknown option is tried alone and with a value after it, and both must be refused on
        // stderr with stdout left empty.
        for (const QStringList &wrong : {QStringList{"--no-such-option"}, QStringList{"--no-such-option", "1"}}) {
            const DevRun run = tagwellDev(QStringList{command} + wrong);
            EXPECT_EQ(run.exitCode, 2) << wrong.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains(usage)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
    }
    EXPECT_EQ(tagwellDev({}).exitCode, 2);
    EXPECT_EQ(tagwellDev({"no-such-command"}).exitCode, 2);
}

TEST(TagwellDev, UnreadableDocumentNamesTheNodeAndKey)
{
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/vevuzevido/two_colour_label.json");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    auto document = nlohmann::ordered_json::parse(fixture.readAll().toStdString());
    // The second entry of the array loses a required key; the expected message counts from zero
    // too, hence templates[1].
    document["templates"][1].erase("italic");
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray::fromStdString(document.dump()));
    // Closing writes out the buffered text, so the child process reads the whole document.
    broken.close();

    const QString expected = QStringLiteral(R"(templates[1] text t2: "italic": required, but missing)");
    const QString png = dir.filePath("out.png");
    for (const QStringList &args : {QStringList{"render", broken.fileName(), "--ppmm", "8", "-o", png},
                                    QStringList{"roundtrip", broken.fileName()}}) {
        const DevRun run = tagwellDev(args);
        EXPECT_NE(run.exitCode, 0) << args.first().toStdString();
        EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // A refused render must not leave a picture behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(png));
}

TEST(TagwellDev, CommandsTakeTheResolutionOfTheConfiguration)
{
    QTemporaryDir dir;
    QImage label(48, 24, QImage::Format_RGB32);
    label.fill(Qt::white);
    ASSERT_TRUE(label.save(dir.filePath("label.png")));
    // Returns the path of a config whose dpi is stored as a string. The QFile closes as the lambda
    // returns, so the text is on disk before a command reads it.
    const auto configWith = [&](const char *dpi) {
        QFile config(dir.filePath(QStringLiteral("dpi%1.json").arg(dpi)));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QByteArray::fromStdString(nlohmann::ordered_json{{"dpi", dpi}}.dump()));
        return config.fileName();
    };
    const QString out = dir.filePath("label.bin");
    // The picture is 48 x 24 px, so 12 dots per mm give 48 / 12 = 4 mm by 24 / 12 = 2 mm, and 8
    // dots give 6 mm by 3 mm. In the last case --dots 8 has to win over the 300 dpi of the
    // configuration.
    const struct {
        QString config;
        QStringList extra;
        const char *size;
    } cases[] = {
        {configWith("300"), {}, "SIZE 4 mm,2 mm\r\n"}, // 12 dots per mm
        {configWith("203"), {}, "SIZE 6 mm,3 mm\r\n"},
        {configWith("300"), {"--dots", "8"}, "SIZE 6 mm,3 mm\r\n"},
    };
    for (const auto &c : cases) {
        const DevRun run = tagwellDev(QStringList{"commands", "--config", c.config, "--out", out} + c.extra +
                                      QStringList{dir.filePath("label.png")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile bytes(out);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_TRUE(bytes.readAll().startsWith(c.size)) << c.size;
    }

    const DevRun unknown = tagwellDev({"commands", "--config", configWith("600"), dir.filePath("label.png")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("dpi \"600\"")) << unknown.err.toStdString();
}

TEST(TagwellDev, PdfLabelsWritesOneBitmapPerLabelAndRefusesLockedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.filePath("settings.json");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"paper_width": 50.0, "paper_height": 30.0, "print_index": 0, "paper_ai": true})");
    file.close();
    const QString pdf = qEnvironmentVariable("TAGWELL_FIXTURES") + "/pdf/";

    // The first page holds one block, the second four: split, that is five labels of 50 x 30 mm at 12 px/mm.
    struct Case {
        const char *what;
        QStringList extra;
        int labels;
    };
    const Case cases[] = {{"whole pages", {}, 2}, {"split", {"--ai-split", "0"}, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = dir.filePath(c.what);
        const DevRun run = tagwellDev(QStringList{"pdf-labels", pdf + "blocks.pdf", "--settings", settings, "--out",
                                                  out} + c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The program prints one line per label; the empty piece after the last newline is dropped
        // so that the count matches.
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.labels) << run.out.toStdString();
        for (int i = 0; i < c.labels; ++i) {
            EXPECT_EQ(lines[i], QStringLiteral("label-%1.png 600x360").arg(i + 1));
            const QImage label(out + QStringLiteral("/label-%1.png").arg(i + 1));
            EXPECT_EQ(label.size(), QSize(600, 360));
            // The settings store no threshold: its default still prints each block black.
            qsizetype dark = 0;
            // Grayscale8 holds one byte per pixel, which lets the loop index a scan line by x.
            const QImage grey = label.convertToFormat(QImage::Format_Grayscale8);
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x)
                    dark += grey.constScanLine(y)[x] < 128;
            // More than one pixel in a hundred must be dark: 600 * 360 / 100 = 2160.
            EXPECT_GT(dark, 600 * 360 / 100) << "label " << i + 1 << " is blank";
        }
    }
    for (const char *bad : {"locked.pdf", "truncated.pdf"}) {
        const DevRun run = tagwellDev({"pdf-labels", pdf + bad, "--settings", settings, "--out", dir.filePath("bad")});
        EXPECT_EQ(run.exitCode, 1) << bad;
        EXPECT_TRUE(run.err.contains(bad == QLatin1String("locked.pdf") ? "password" : "damaged"))
            << run.err.toStdString();
    }
}

TEST(TagwellDev, ARefusedApiHostStopsEveryCommandBeforeItSendsAnything)
{
    QTemporaryDir data;
    const QByteArray saved = qgetenv("TAGWELL_API");
    // tagwellDev is called without an environment, so the child inherits this value from the test
    // process. It is put back straight after the run, before later tests start children of their
    // own.
    qputenv("TAGWELL_API", "http://127.0.0.2:9");
    const DevRun refused = tagwellDev({"catalogues", "--data", data.path()});
    qputenv("TAGWELL_API", saved);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("TAGWELL_API=http://127.0.0.2:9 is refused")) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    // Hidden entries count as well, so even a dot file written before the refusal would fail this.
    EXPECT_TRUE(QDir(data.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A line of the known cuts that no longer cuts would let the same cut come back unseen: the check fails on it,
// whether its picture was drawn whole or is not drawn any more; a line of a picture --only left out is not judged.
TEST(TagwellDev, TextFitFailsOnAKnownCutThatNoLongerCuts)
{
    QTemporaryDir dir;
    QFile known(dir.filePath("known.txt"));
    ASSERT_TRUE(known.open(QIODevice::WriteOnly));
    // With --only button_, the first entry is a picture that is drawn and fits, the second has the
    // prefix but is no longer drawn, and the third falls outside the selection.
    known.write("# mended long ago\n"
                "button_normal: Print\n"
                "button_renamed: Old caption\n"
                "toast: Saved successfully\n");
    known.close();
    const DevRun run = tagwellDev({"gallery", "--out", dir.filePath("out"), "--only", "button_", "--check-fit",
                                   "--known-cuts", known.fileName()});
    // The run fails although it finds no cut at all: the outdated lines alone are enough.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("0 cut")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("no longer cut (take its line out): button_normal: Print")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no longer cut (take its line out): button_renamed: Old caption"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("toast")) << run.err.toStdString();
}
