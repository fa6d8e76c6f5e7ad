// tagwell-dev fuzz: feeds mutated copies of the project's fixtures to the readers of outside input and to the
// local API server, and fails on an uncaught exception, an input that runs too long or a server that stops
// answering; a crash ends the run, so whatever started it fails too.
#include "app/utils/catalogues.h"
#include "dev_await.h"
#include "dev_command.h"

#include "api_server/api_server.h"
#include "api_server/sheet_reader.h"
#include "app/bean/template_file.h"
#include "app/net/net_client.h"
#include "app/net/net_host.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "print/pdf_page_renderer.h"
#include "json_input/json_input.h"
#include "label_document/entity/label_template_storage.h"
#include "label_document/mivora_json.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <quazip.h>
#include <quazipfile.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace fuzz_dev {

// Feeds damaged copies of real files to the project's readers and to an API server run in the same
// process, and turns what goes wrong into an exit code. runFuzz loads the seeds and loops; for
// each input the Fuzzer draws a seed and a kind, has the Mutator edit the bytes and hands them to
// the matching reader. Exceptions and missing answers are collected and printed at the end, while
// the Watchdog's own thread ends the process when an input blocks. The choices come from one
// random generator, so the order of draws decides what a run tries.
constexpr const char *kUsage =
    "usage: tagwell-dev fuzz --corpus DIR [--seconds N] [--inputs N] [--seed S] [--limit-ms N] [--memory-mb N]\n"
    "  Feeds mutated copies of every file under DIR to the reader of its kind - template documents (.tqz),\n"
    "  label documents and other JSON (.json), sheets (.csv, .xlsx, .xls), PDF files - posts mutated JSON\n"
    "  bodies and queries to every endpoint of the local API server on loopback, and has that server answer\n"
    "  the application's catalogue loads with mutated catalogues. Stops after N seconds (default 10) or N\n"
    "  inputs, then prints the inputs tried per kind, the failures and the hangs. Exit 0 when there were none;\n"
    "  1 on an uncaught exception or a server that stopped answering; 3 at once when one input runs past\n"
    "  --limit-ms (default 10000), naming it. The process may use --memory-mb of data (default 2048), so a\n"
    "  bomb fails here instead of swapping. A crash ends the run. The same seed gives the same inputs.\n";

using Json = nlohmann::ordered_json;

// The first five kinds are derived from a file by kindOf; request and answer are chosen only in
// runOne and may use the bytes of a seed of another kind.
enum class Kind { tqz, label, json, sheet, pdf, request, answer };

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::tqz: return "tqz";
    case Kind::label: return "label";
    case Kind::json: return "json";
    case Kind::sheet: return "sheet";
    case Kind::pdf: return "pdf";
    case Kind::request: return "request";
    case Kind::answer: return "answer";
    }
    return "?";
}

// The catalogues the application loads from the server: the server's document that answers each, the
// request that answers it, and the load.
struct CatalogueLoad {
    // Names the document for setDocument and keys the kept original, so it must be the one that
    // the request below answers with; otherwise the mutated copy would replace something else.
    const char *document;
    const char *path;
    std::function<QFuture<void>()> load;
};

const std::vector<CatalogueLoad> &catalogueLoads()
{
    // Built once. Each load looks up the singleton when called, not when the table is made, so the
    // table can exist before the cache and the client are set up. The tutorial link's value is
    // dropped to fit QFuture<void>.
    static const std::vector<CatalogueLoad> loads = {
        {"icons", "/api/v1/icon/gather?type=EXPRESSION", [] { return Catalogues::instance().loadIcons(); }},
        {"symbols", "/api/v1/icon/gather?type=SYMBOL", [] { return Catalogues::instance().loadSymbols(); }},
        {"shapes", "/api/v1/specification/shapes", [] { return Catalogues::instance().loadShapes(); }},
        {"font_groups", "/api/v1/font/group", [] { return Catalogues::instance().loadFontGroups(); }},
        {"areas", "/api/v1/areas/list", [] { return Catalogues::instance().loadAllArea(); }},
        {"phone_countries", "/api/v1/areas/countries", [] { return Catalogues::instance().loadAllPhoneCountry(); }},
        {"device_config", "/api/v1/device/structure", [] { return Catalogues::instance().loadDeviceConfig(); }},
        {"device_prefix", "/api/v1/device-prefix/list", [] { return Catalogues::instance().loadDevicePrefix(); }},
        {"classifications", "/api/v1/classification/structures", [] { return Catalogues::instance().loadClassifications(); }},
        {"common_url", "/api/v1/dictionary/picker?code=urlconfig", [] { return Catalogues::instance().loadCommonUrl(); }},
        {"course", "/api/v1/tutorial/inspect", [] { return Catalogues::instance().loadCourse().then([](CourseBean) {}); }},
    };
    return loads;
}

// The path is kept beside the bytes because readSheet needs the file's suffix, an .xlsx is
// unpacked again from disk, and failure messages name it.
struct Seed {
    QString path;
    Kind kind;
    QByteArray bytes;
};

// Ends the process when one input runs past its limit: a hang cannot be caught from the thread that hangs.
class Watchdog {
public:
    explicit Watchdog(int limitMs) : limitMs_(limitMs), thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        stop_ = true;
        thread_.join();
    }
    void begin(const QString &what)
    {
        {
            // The name is stored before the start time, so when the thread sees this input's time
            // it also finds this input's name. The lock is needed because a string cannot be read
            // while it is being assigned.
            std::lock_guard lock(mutex_);
            what_ = what.toStdString();
        }
        startedMs_ = clock_.elapsed();
    }
    void end() { startedMs_ = -1; }

private:
    void watch()
    {
        while (!stop_) {
            // Polling every 100 ms means that a hang is noticed up to about that long after the
            // limit: with a limit of 10000, an input begun at 2500 is caught at the first look
            // past 12500.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qint64 started = startedMs_;
            if (started >= 0 && clock_.elapsed() - started > limitMs_) {
                std::lock_guard lock(mutex_);
                std::fprintf(stderr, "tagwell-dev fuzz: hang: %s ran past %d ms\n", what_.c_str(), limitMs_);
                std::fflush(stderr);
                // Ends the process at once without running destructors, since the blocked thread
                // cannot be made to unwind; that is why stderr is flushed by hand above.
                _exit(3);
            }
        }
    }

    const int limitMs_;
    QElapsedTimer clock_ = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    std::atomic<qint64> startedMs_{-1};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string what_;
    // Declared last: members are initialised in this order, and the thread at once starts running
    // watch, which uses the members above.
    std::thread thread_;
};

class Mutator {
public:
    explicit Mutator(quint64 seed) : random_(seed) {}

    // Zero for an empty range, so callers may pass the size of an empty text; an index drawn that
    // way is still not valid in an empty list.
    size_t below(size_t n) { return n == 0 ? 0 : size_t(random_() % n); }

    // One to four edits of the kinds that broke readers before: flipped and replaced bytes, cut and copied
    // ranges, deep nesting, numbers beyond every range, long texts and pieces of other files.
    QByteArray mutate(QByteArray bytes, const QByteArray &other)
    {
        static const char *const numbers[] = {"1e999", "-1e999", "1e-999", "99999999999999999999999", "-2147483649",
                                              "6917529027641081857", "9223372036854775807", "-0", "NaN", "0x10"};
        static const char special[] = {'\0', '\xff', '"', '{', '}', '[', ']', ',', ':', '\\', '<', '>', '/', '-'};
        const int rounds = 1 + int(below(4));
        for (int round = 0; round < rounds; ++round) {
            // One past the last byte is allowed, so an insertion can also append. Each round edits
            // the result of the one before.
            const qsizetype at = qsizetype(below(size_t(bytes.size()) + 1));
            switch (below(13)) {
            case 0:
                // The position may equal the size, which the remainder wraps to the first byte; an
                // empty text has no byte to change and would divide by zero.
                if (!bytes.isEmpty())
                    bytes[at % bytes.size()] = char(bytes[at % bytes.size()] ^ (1 << below(8)));
                break;
            case 1:
                if (!bytes.isEmpty())
                    bytes[at % bytes.size()] = special[below(sizeof special)];
                break;
            case 2:
                bytes.remove(at, qsizetype(below(64)));
                break;
            case 3:
                bytes.insert(qsizetype(below(size_t(bytes.size()) + 1)), bytes.mid(at, qsizetype(below(256))));
                break;
            case 4: {
                // The depth is a power of two from 1 to 131072, since below(18) gives at most 17.
                // The inserted brackets are not closed, so this tries a reader's nesting on the
                // way down.
                const qsizetype depth = qsizetype(1) << below(18);
                const char open = below(2) ? '[' : '{';
                bytes.insert(at, open == '[' ? QByteArray(depth, '[') : QByteArray("{\"a\":").repeated(depth));
                break;
            }
            case 5: {
                // The next number of the text, or any place, gets a hostile one.
                qsizetype digit = at;
                // From a position inside a number only its tail is replaced: in "w":150 with the
                // position on the 5, the 1 stays and a hostile number follows it. Without a digit
                // ahead, both indexes reach the end and the number is appended.
                while (digit < bytes.size() && !std::isdigit(uchar(bytes[digit])))
                    ++digit;
                qsizetype end = digit;
                while (end < bytes.size() && (std::isdigit(uchar(bytes[end])) || bytes[end] == '.'))
                    ++end;
                bytes.replace(digit, end - digit, numbers[below(std::size(numbers))]);
                break;
            }
            case 6:
                bytes.truncate(at);
                break;
            case 7:
                bytes.insert(at, other.mid(qsizetype(below(size_t(other.size()) + 1)), qsizetype(below(512))));
                break;
            case 8:
                bytes.insert(at, QByteArray(qsizetype(1) << below(17), 'x'));
                break;
            case 9:
                bytes = wrongType(bytes);
                break;
            case 10: {
                // An object of many distinct keys: its members were once found by walking them all.
                QByteArray keys = "{";
                // Between 1 and 131072 keys, k0, k1 and so on; none repeats, so a reader cannot
                // fold them together.
                for (qsizetype key = 0, count = qsizetype(1) << below(18); key < count; ++key)
                    keys += (key ? ",\"k" : "\"k") + QByteArray::number(key) + "\":0";
                bytes.insert(at, keys + '}');
                break;
            }
            case 11:
                // Blanks and line ends by the megabyte, which readers skip or count as lines.
                bytes.insert(at, QByteArray(qsizetype(1) << below(24), below(2) ? '\n' : ' '));
                break;
            case 12: {
                // A PDF object reference turned to point elsewhere, back up its own page tree among them.
                const qsizetype reference = bytes.indexOf(" 0 R", at);
                // In "12 0 R" the search stops at index 2 and the walk back reaches index 0, so 12
                // becomes a number from 1 to 8. When no reference follows, both stay at -1 and
                // nothing is changed.
                qsizetype number = reference;
                while (number > 0 && std::isdigit(uchar(bytes[number - 1])))
                    --number;
                if (reference > number)
                    bytes.replace(number, reference - number, QByteArray::number(qulonglong(1 + below(8))));
                break;
            }
            }
        }
        return bytes;
    }

    // One value of a JSON text replaced by one of another type ("150" for 150, a number for a map): the edit
    // that made typed readers throw.
    QByteArray wrongType(const QByteArray &bytes)
    {
        Json json = JsonInput::parse(bytes);
        // Only an object or an array has values to pick from; other texts are returned as they
        // came, and that round changes nothing.
        if (json.is_discarded() || !json.is_structured())
            return bytes;
        std::vector<Json *> values;
        std::vector<Json *> open{&json};
        // Collects pointers to the values, the root among them, with a stack of its own, so a deep
        // document does not use up the call stack here. The walk stops at 100000 values. The
        // pointers stay valid because nothing is changed until one is chosen.
        while (!open.empty() && values.size() < 100000) {
            Json *value = open.back();
            open.pop_back();
            values.push_back(value);
            if (value->is_structured()) {
                for (Json &inner : *value)
                    open.push_back(&inner);
            }
        }
        Json &chosen = *values[below(values.size())];
        const Json others[] = {"150", 150, 1.5, true, nullptr, Json::object(), Json::array({1}), "", -1};
        Json replacement = others[below(std::size(others))];
        // Drawing the type the value already has would change too little, so a string becomes the
        // number 7 and anything else the text "7".
        if (replacement.type() == chosen.type())
            replacement = chosen.is_string() ? Json(7) : Json("7");
        chosen = std::move(replacement);
        return QByteArray::fromStdString(json.dump());
    }

private:
    std::mt19937_64 random_;
};

// The parts of an xlsx package, so a mutation can land in the XML the sheet reader parses.
std::optional<std::vector<std::pair<QString, QByteArray>>> unzipped(const QString &path)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    std::vector<std::pair<QString, QByteArray>> parts;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile entry(&zip);
        // One part that cannot be opened gives up the whole package, and the caller then mutates
        // the file as plain bytes.
        if (!entry.open(QIODevice::ReadOnly))
            return std::nullopt;
        parts.emplace_back(zip.getCurrentFileName(), entry.readAll());
    }
    return parts;
}

// Writes the parts in the order given. The archive is finished when zip goes out of scope on
// return, so the file is complete only after that.
bool zipped(const QString &path, const std::vector<std::pair<QString, QByteArray>> &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &[name, bytes] : parts) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return false;
        entry.write(bytes);
    }
    return true;
}

class Fuzzer {
public:
    Fuzzer(QList<Seed> seeds, quint64 seed, int limitMs, QTextStream &err)
        : seeds_(std::move(seeds)), mutator_(seed), watchdog_(limitMs), limitMs_(limitMs), err_(err)
    {
    }

    // Must succeed before runOne is called, since requests, answers and the catalogue loads use
    // what it sets up.
    bool startServer()
    {
        server_ = std::make_unique<ApiServer>(folder_.filePath(QStringLiteral("api")));
        if (!server_->start())
            return false;
        server_->addUser(QStringLiteral("fuzz"));
        token_ = server_->issueToken(QStringLiteral("fuzz")).toUtf8();
        // The application's own client reads the server's answers, as it reads a hostile server's.
        CacheUtil::init(folder_.filePath(QStringLiteral("support")), std::make_unique<MemoryCredentialStore>());
        // The environment names the local server before the client is configured, so the catalogue
        // loads go to it rather than to a real host.
        qputenv(NetHost::developmentVariable, server_->origin().toUtf8());
        netClient().configNet();
        netClient().setMessageSink([](const QString &) {});
        AppOverlay::setToastSink([](const QString &) {});
        return true;
    }

    void runOne()
    {
        const Seed &seed = seeds_[int(mutator_.below(size_t(seeds_.size())))];
        const Seed &other = seeds_[int(mutator_.below(size_t(seeds_.size())))];
        // A fifth of the inputs are requests, built from any seed's text, and a tenth answers of the server.
        const size_t share = mutator_.below(10);
        // Of the values 0 to 9, 0 and 1 make a request, 2 an answer, and the other seven keep the
        // seed's own kind.
        const Kind kind = share < 2 ? Kind::request : share == 2 ? Kind::answer : seed.kind;
        const QString what = QStringLiteral("input %1 (%2 from %3)").arg(tried_).arg(QLatin1String(kindName(kind)), seed.path);
        watchdog_.begin(what);
        // An exception fails only this input, and the run goes on with the next. A memory limit
        // that was hit shows up here too, when it arrives as std::bad_alloc.
        try {
            switch (kind) {
            case Kind::tqz: readTqz(mutator_.mutate(seed.bytes, other.bytes)); break;
            case Kind::label: readLabel(mutator_.mutate(seed.bytes, other.bytes)); break;
            case Kind::json: (void)JsonInput::parse(mutator_.mutate(seed.bytes, other.bytes)); break;
            case Kind::sheet: readSheet(seed, other); break;
            case Kind::pdf: readPdf(mutator_.mutate(seed.bytes, other.bytes)); break;
            case Kind::request: request(seed, other); break;
            case Kind::answer: answer(other); break;
            }
        } catch (const std::exception &error) {
            fail(what + QStringLiteral(": uncaught exception: ") + QString::fromUtf8(error.what()));
        }
        watchdog_.end();
        ++tried_;
        ++perKind_[kindName(kind)];
    }

    // The server still answers an ordinary request.
    bool serverAnswers()
    {
        // The check is timed like an input, so one that blocks this thread ends the run as a hang.
        watchdog_.begin(QStringLiteral("the server's answer after input %1").arg(tried_));
        const auto [status, body] = send("GET", "/api/v1/locale/list", {});
        watchdog_.end();
        return status == 200 && JsonInput::parse(body).value("err", -1) == 0;
    }

    void report(QTextStream &out) const
    {
        out << "inputs " << tried_ << '\n';
        for (const auto &[kind, count] : perKind_)
            out << "  " << kind.c_str() << ' ' << count << '\n';
        // Always 0 here: a hang ends the process in the Watchdog before any report is written. A
        // load or render given up after its time-out is counted among the failures.
        out << "failures " << failures_.size() << '\n' << "hangs 0\n";
        for (const QString &failure : failures_.mid(0, 20))
            out << "  " << failure << '\n';
    }

    int tried() const { return tried_; }
    bool failed() const { return !failures_.isEmpty(); }
    void fail(const QString &why)
    {
        failures_.append(why);
        err_ << "tagwell-dev fuzz: " << why << '\n';
    }

private:
    static void readTqz(const QByteArray &bytes)
    {
        const TemplateFile::ReadResult read = TemplateFile::decode(bytes);
        if (read.bean && read.bean->editJsonString)
            (void)LabelTemplateStorage::read(*read.bean->editJsonString);
    }

    void readLabel(const QByteArray &bytes)
    {
        // A document the reader refuses is a good outcome. One it accepts is written back as text
        // and rendered, so the mutation also reaches the code behind the reader.
        const LabelDocumentRead read = LabelTemplateStorage::read(bytes);
        if (!read)
            return;
        (void)read.storage->toJsonText();
        // Rendering fetches network pictures; mutated addresses must not reach out.
        if (bytes.contains("://"))
            return;
        const auto rendering = MivoraJson::toImageBackgroundColor(bytes, 1);
        if (!devAwait(rendering, limitMs_))
            fail(QStringLiteral("input %1: the render did not end").arg(tried_));
    }

    static void readPdf(const QByteArray &bytes)
    {
        PdfPageRenderer renderer;
        if (renderer.open(bytes))
            (void)renderer.renderPage(1);
    }

    // A catalogue answered by a mutated copy of what the server answers, and loaded by the application's
    // client. A text that is no longer JSON is answered as a JSON text of what it reads as in UTF-8: the
    // server keeps documents as JSON, which holds no bytes that are not UTF-8.
    void answer(const Seed &other)
    {
        const CatalogueLoad &catalogue = catalogueLoads()[mutator_.below(catalogueLoads().size())];
        const QString name = QString::fromLatin1(catalogue.document);
        // Fetched once, before the first mutated copy of this document is set. Each later mutation
        // starts from this original, so damage does not pile up from one input to the next.
        if (!originals_.contains(name))
            originals_.insert(name, JsonInput::parse(send("GET", catalogue.path, {}).second).value("data", Json()));
        const QByteArray mutated = mutator_.mutate(QByteArray::fromStdString(originals_.value(name).dump()), other.bytes);
        const Json parsed = JsonInput::parse(mutated);
        server_->setDocument(name, parsed.is_discarded() ? Json(QString::fromUtf8(mutated).toStdString()) : parsed);
        QFuture<void> loaded = catalogue.load();
        if (!devAwait(loaded, limitMs_))
            return fail(QStringLiteral("input %1: loading %2 did not end").arg(tried_).arg(name));
        // What the load let out is thrown here.
        loaded.waitForFinished();
    }

    void readSheet(const Seed &seed, const Seed &other)
    {
        const QString path = folder_.filePath(QStringLiteral("sheet") + seed.path.mid(seed.path.lastIndexOf('.')));
        bool written = false;
        // Three of four .xlsx inputs have one part edited and are packed again; edits to the
        // packed bytes seldom get past the archive's own checks. The fourth, and a package that
        // cannot be unpacked, is mutated as a whole.
        if (seed.path.endsWith(QLatin1String(".xlsx")) && mutator_.below(4) != 0) {
            if (auto parts = unzipped(seed.path); parts && !parts->empty()) {
                auto &[name, bytes] = (*parts)[mutator_.below(parts->size())];
                bytes = mutator_.mutate(bytes, other.bytes);
                written = zipped(path, *parts);
            }
        }
        if (!written) {
            // Leaving this block closes the file, which writes out the buffered bytes before the
            // reader opens it.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fail(QStringLiteral("cannot write %1").arg(path));
            file.write(mutator_.mutate(seed.bytes, other.bytes));
        }
        (void)readSheetFile(path, QString(), QString(), QStringLiteral("fuzz"));
    }

    void request(const Seed &seed, const Seed &other)
    {
        if (routes_.isEmpty())
            routes_ = server_->routes();
        const auto &[method, routePath] = routes_[int(mutator_.below(size_t(routes_.size())))];
        QString path = routePath;
        if (path.endsWith(QLatin1String("/*")))
            path.chop(1);
        // Queries carry page numbers and ids; bodies are JSON texts, most of them objects.
        // Kept short: a request head past the server's limit is refused before any endpoint sees it.
        const QByteArray query = mutator_.mutate("pn=1&ps=20&kw=a&id=1&type=1&orderdirection=DESC", other.bytes).left(2048);
        const QByteArray body = method == QLatin1String("GET") ? QByteArray() : mutator_.mutate(seed.kind == Kind::sheet ? QByteArray("{}") : seed.bytes, other.bytes);
        // The separators & and = stay as they are, while other bytes may be percent-encoded. An
        // encoded byte takes three characters, so the 2048 bytes become at most 6144.
        const auto [status, answer] = send(method.toLatin1(), path.toLatin1() + '?' + query.toPercentEncoding("&="), body);
        if (status == 0)
            fail(QStringLiteral("input %1: %2 %3 got no answer").arg(tried_).arg(method, path));
    }

    std::pair<int, QByteArray> send(const QByteArray &method, const QByteArray &pathAndQuery, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(server_->origin() + QString::fromLatin1(pathAndQuery)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", token_);
        QNetworkReply *reply = manager_.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(limitMs_, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        // Without a response the attribute is empty and reads as 0, which request takes as no
        // answer. Any status the server sends, an error included, counts as one.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
        reply->abort();
        reply->deleteLater();
        return {status, answer};
    }

    QList<Seed> seeds_;
    Mutator mutator_;
    Watchdog watchdog_;
    const int limitMs_;
    QTextStream &err_;
    // Declared before server_ and so destroyed after it: the folder is removed only when the
    // server that keeps its data there is gone.
    QTemporaryDir folder_;
    std::unique_ptr<ApiServer> server_;
    QByteArray token_;
    QNetworkAccessManager manager_;
    QList<QPair<QString, QString>> routes_;
    // Each catalogue as the server answers it before any mutation.
    QHash<QString, Json> originals_;
    int tried_ = 0;
    std::map<std::string, int> perKind_;
    QStringList failures_;
};

// Suffixes are compared with case, and a file with another one is skipped. A .json file counts as
// a label document when its text holds both "templates" and "schema" in quotes; it is not parsed
// for this.
std::optional<Kind> kindOf(const QString &path, const QByteArray &bytes)
{
    if (path.endsWith(QLatin1String(".tqz")))
        return Kind::tqz;
    if (path.endsWith(QLatin1String(".csv")) || path.endsWith(QLatin1String(".xlsx")) || path.endsWith(QLatin1String(".xls")))
        return Kind::sheet;
    if (path.endsWith(QLatin1String(".json")))
        return bytes.contains("\"templates\"") && bytes.contains("\"schema\"") ? Kind::label : Kind::json;
    if (path.endsWith(QLatin1String(".pdf")))
        return Kind::pdf;
    return std::nullopt;
}

int runFuzz(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QMap<QString, QString> options{{"--seconds", "10"}, {"--inputs", "0"}, {"--seed", "1"}, {"--limit-ms", "10000"},
                                   {"--memory-mb", "2048"}};
    for (qsizetype at = 0; at < args.size(); at += 2) {
        // --corpus has no default and is not in the map until given, so it is allowed by name here
        // and its absence is noticed after the loop. An option given twice keeps its last value.
        if (!options.contains(args[at]) && args[at] != QLatin1String("--corpus"))
            return devUsageError(err, kUsage, QStringLiteral("fuzz: unknown option %1").arg(args[at]));
        if (at + 1 >= args.size())
            return devUsageError(err, kUsage, QStringLiteral("fuzz: %1 needs a value").arg(args[at]));
        options[args[at]] = args[at + 1];
    }
    if (!options.contains("--corpus"))
        return devUsageError(err, kUsage);
    const qint64 seconds = options.value("--seconds").toLongLong();
    const qint64 inputs = options.value("--inputs").toLongLong();
    const int limitMs = options.value("--limit-ms").toInt();
    // A text that is not a number reads as 0, which is refused for these two; for --inputs 0 means
    // no limit on the count.
    if (seconds <= 0 || limitMs <= 0)
        return devUsageError(err, kUsage, QStringLiteral("fuzz: --seconds and --limit-ms take positive numbers"));

    // Megabytes to bytes: 2048 becomes 2147483648. Set before the corpus is read and the server
    // starts, so both count towards it; 0 leaves the process's limit as it was.
    const rlim_t memory = rlim_t(options.value("--memory-mb").toULongLong()) << 20;
    const rlimit limit{memory, memory};
    if (memory > 0 && setrlimit(RLIMIT_DATA, &limit) != 0)
        err << "tagwell-dev fuzz: the memory limit could not be set\n";

    QList<Seed> seeds;
    QDirIterator files(options.value("--corpus"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.size() > 4 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (const auto kind = kindOf(path, bytes))
            seeds.append({path, *kind, bytes});
    }
    if (seeds.isEmpty()) {
        err << "tagwell-dev fuzz: no .tqz, .json, .csv, .xlsx or .xls file under " << options.value("--corpus") << '\n';
        return 1;
    }

    Fuzzer fuzzer(seeds, options.value("--seed").toULongLong(), limitMs, err);
    if (!fuzzer.startServer()) {
        err << "tagwell-dev fuzz: the local API server could not listen\n";
        return 1;
    }
    out << "seeds " << seeds.size() << ", seed " << options.value("--seed") << '\n';
    QElapsedTimer clock;
    clock.start();
    // Both limits are looked at between inputs, so the last input runs to its end even when the
    // time is up.
    while (clock.elapsed() < seconds * 1000 && (inputs <= 0 || fuzzer.tried() < inputs)) {
        fuzzer.runOne();
        // An ordinary request after every 100 inputs narrows down when the server stopped: a first
        // failure at 300 means it still answered at 200.
        if (fuzzer.tried() % 100 == 0 && !fuzzer.serverAnswers())
            fuzzer.fail(QStringLiteral("the server stopped answering after input %1").arg(fuzzer.tried()));
    }
    if (!fuzzer.serverAnswers())
        fuzzer.fail(QStringLiteral("the server stopped answering at the end"));
    fuzzer.report(out);
    return fuzzer.failed() ? 1 : 0;
}

} // namespace fuzz_dev

TAGWELL_DEV_COMMAND("fuzz", "feed mutated fixtures to the readers and the local API server (--corpus DIR)",
                    fuzz_dev::kUsage, fuzz_dev::runFuzz);
