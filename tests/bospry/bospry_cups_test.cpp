// The system printers' road on a real CUPS queue: a cupsd of the test's own (configuration, spool and
// socket in a temporary folder, CUPS_SERVER pointing at it) with one queue whose file device keeps the job
// as the application sent it. The queue is listed among the system printers, a job of three labels goes
// through BOspry and our print library, and the job's PDF has three pages of the label's size.
#include "bospry/b_ospry.h"

#include "label_options.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace cups_test {

// Runs a private print server for the test, adds one queue that ends in a file, and prints through
// it. SetUp writes the folders and both configuration files, points the environment at the new
// socket, starts the server and adds the queue only after the server answers. Missing tools or a
// server that does not come up skip the test instead of failing it. The test then feeds the pages
// one by one, waits for the queue to empty and reads the file with pdfinfo.
constexpr const char *kQueue = "TagwellCups";

QByteArray labelPng(int width, int height, int number)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The bar grows with the number, 40, 80 and 120 pixels wide for labels 1 to 3, so the three
    // images differ.
    painter.fillRect(QRect(20, 20, 40 * number, 40), Qt::black);
    // Ends painting before the image is saved, while the painter still refers to it.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs a CUPS tool against the test's server; its output, or none when it failed.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that does not start, runs past a minute, crashes or exits with an error gives no
    // value, which callers can tell from empty output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAll();
}

class CupsQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ordinary user's PATH often lacks these folders. Given a list, findExecutable searches
        // that list instead of PATH.
        const QStringList sbin = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), sbin);
        lpadmin_ = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), sbin);
        lpstat_ = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        if (cupsd.isEmpty() || lpadmin_.isEmpty() || lpstat_.isEmpty())
            GTEST_SKIP() << "cupsd cannot start: cups is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(root_.isValid());
        QDir root(root_.path());
        for (const char *folder : {"spool", "cache", "state", "tmp", "log", "out"})
            ASSERT_TRUE(root.mkpath(QLatin1String(folder)));
        // The scheduler writes the job into the file device as the user it runs as.
        QFile::setPermissions(root.filePath(QStringLiteral("out")), QFileDevice::Permissions(0x7777));
        socket_ = root.filePath(QStringLiteral("cups.sock"));
        // Listens on the socket file alone, so no TCP port can clash with a system server. The
        // policy asks for no login, which lets lpadmin add a queue without a password.
        write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1\nLogLevel info\n"
                                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                           "  </Limit>\n</Policy>\n")
                                                .arg(socket_));
        // Each %1 becomes the temporary folder, so spool, state and logs stay inside it.
        // FileDevice Yes is needed because cupsd otherwise refuses a queue whose device is a file.
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nFileDevice Yes\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                  .arg(root_.path()));
        // Set before any tool runs: child processes inherit it, and the CUPS client library takes
        // a socket path here as well as a host name.
        qputenv("CUPS_SERVER", socket_.toUtf8());
        qunsetenv("TAGWELL_PRINT_FOLDER");

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // With -f the server stays in the foreground, so the process held here is the scheduler
        // itself and its state and exit can be watched.
        cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                             QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
        const bool running = waitUntil([&] {
            // Waiting ends early if the server dies. The socket file alone is not enough, as
            // lpstat must also succeed through it.
            return cupsd_.state() == QProcess::NotRunning
                   || (QFile::exists(socket_) && run(lpstat_, {QStringLiteral("-r")}).has_value());
        });
        if (!running || cupsd_.state() == QProcess::NotRunning) {
            QFile log(root.filePath(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            GTEST_SKIP() << "cupsd cannot start: " << cupsd_.readAll().toStdString() << log.readAll().right(2000).toStdString();
        }
        output_ = root.filePath(QStringLiteral("out/job.pdf"));
        const auto added = run(lpadmin_, {QStringLiteral("-p"), QLatin1String(kQueue), QStringLiteral("-E"),
                                          QStringLiteral("-v"), QStringLiteral("file://") + output_, QStringLiteral("-P"),
                                          qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/print/cups_pdf_file.ppd")});
        ASSERT_TRUE(added.has_value()) << "lpadmin refused the queue";
    }
    void TearDown() override
    {
        // gtest calls TearDown after a skipped SetUp too, when the server may not be running at
        // all.
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            // The server gets ten seconds to leave by itself before it is killed; the wait below
            // then collects the killed process.
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
            cupsd_.waitForFinished(10000);
        }
    }
    void write(const QString &name, const QString &text)
    {
        QFile file(QDir(root_.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // The queue's jobs still to print: none once the job has passed through to the file.
    bool queueIdle() const
    {
        // A failed lpstat counts as not idle, so an unreachable server is not mistaken for an
        // empty queue.
        const auto pending = run(lpstat_, {QStringLiteral("-o"), QLatin1String(kQueue)});
        return pending && pending->trimmed().isEmpty();
    }

    // Declared before the process, so the folder is removed after the process object is gone.
    QTemporaryDir root_;
    QProcess cupsd_;
    QString lpadmin_, lpstat_, socket_, output_;
};

} // namespace cups_test

using namespace cups_test;

TEST_F(CupsQueue, AThreeLabelJobPrintsThreePagesOfTheLabelsSize)
{
    BOspry::setLibraryPath(QStringLiteral(BOSPRY_LIBRARY));
    EXPECT_TRUE(BOspry::instance().printers().contains(QLatin1String(kQueue)));

    const BindPrintOptions options = bospry_labels::label50x30Grouped();
    QFuture<BOspry::Stream> opening =
        BOspry::instance().printWithSocket(QDir::tempPath(), options, QLatin1String(kQueue));
    ASSERT_TRUE(waitUntil([&] { return opening.isFinished(); }));
    BOspry::Stream stream = opening.result();
    for (int at = 0; at < 3; ++at) {
        // 600 x 360 pixels on 50 x 30 mm is 12 dots per mm both ways. The flag is true for the
        // third page and ends the stream.
        QFuture<void> written = stream.handler->write(labelPng(600, 360, at + 1), at == 2);
        ASSERT_TRUE(waitUntil([&] { return written.isFinished(); }));
        written.waitForFinished();
    }
    ASSERT_TRUE(waitUntil([&] { return stream.outcome.isFinished(); }));
    stream.outcome.waitForFinished();

    // The file can exist while it is still being written, so the queue must be empty as well
    // before pdfinfo reads it.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(output_) && queueIdle(); }))
        << "the job did not reach the queue's file";
    const auto info = run(QStringLiteral("pdfinfo"), {output_});
    ASSERT_TRUE(info.has_value()) << "the queue's file is not a PDF";
    const QString text = QString::fromUtf8(*info);
    // The newline after the 3 keeps a count such as 30 from matching.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << text.toStdString();
    // 50 x 30 mm in points.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(text);
    ASSERT_TRUE(size.hasMatch()) << text.toStdString();
    // 50 / 25.4 * 72 is about 141.7 points and 30 / 25.4 * 72 about 85.0; half a point of
    // tolerance is under 0.2 mm.
    EXPECT_NEAR(size.captured(1).toDouble(), 50 / 25.4 * 72, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 30 / 25.4 * 72, 0.5);
}
