// tagwell-dev save-label: saves a label as an editor tab does, without a window or the network, and
// exports its picture as the tab's save-as-image does.
#include "dev_await.h"
#include "dev_command.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/screen_settings.h"
#include "app/utils/pick_util.h"
#include "app/utils/share_util.h"
#include "app/utils/template_helper.h"
#include "json_input/json_input.h"
#include "label_document/entity/label_template_storage.h"
#include "views/template/new_template/new_template_logic.h"
#include "views/template/new_template/new_template_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <nlohmann/json.hpp>

// Named, since the tool is built in unity batches with the other commands.
namespace save_label {

// Saves a label into a given data folder through the logic of an editor tab and can then export
// its picture, all without a window. The arguments become Options; the document becomes a
// TemplateBean, either built from label JSON or registered from a template file; NewTemplateLogic
// then loads, saves and exports it. The logic works on a shared state, from which the saved path
// is read afterwards. The data folder and the message sink must be in place before the logic is
// created, since its messages are the reasons printed when a step fails.
constexpr const char *kUsage =
    "usage: tagwell-dev save-label DOC --data DIR [--title T] [--export png|jpg|pdf OUT]\n"
    "Saves DOC with DIR as the application-support folder, as an editor tab's save does while signed\n"
    "out: DOC is a label document JSON (a new label of its size, titled T, else by its file name) or a\n"
    "template document (.tqz, registered as the open dialog registers a file). With --export the\n"
    "label's picture is then written to OUT as PNG, JPEG or a one-page PDF. Prints every path written;\n"
    "a failed step exits with 1 and its message.\n";

// Counts for each wait on its own: loading, saving and exporting may take up to a minute each.
constexpr int kSaveTimeoutMs = 60000;

// Runs the event loop until the future ends or the time-out passes; whether it ended.
template <class T>
bool ended(const QFuture<T> &future)
{
    return devAwait(future, kSaveTimeoutMs);
}

// An empty string means "not given". After a successful parse() the document and the data folder
// are set, and exportKind is empty or one of png, jpg and pdf.
struct Options {
    QString document;
    QString data;
    QString title;
    QString exportKind;
    QString exportPath;
};

// Returns nothing for wrong arguments. An option is taken only when its values follow it:
// "--export pdf" without a path matches no branch, because the dash also keeps it from being taken
// as the document.
std::optional<Options> parse(const QStringList &args)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--data") && i + 1 < args.size())
            options.data = args[++i];
        else if (arg == QLatin1String("--title") && i + 1 < args.size())
            options.title = args[++i];
        else if (arg == QLatin1String("--export") && i + 2 < args.size()) {
            options.exportKind = args[++i];
            options.exportPath = args[++i];
        } else if (!arg.startsWith(QLatin1Char('-')) && options.document.isEmpty())
            options.document = arg;
        else
            return std::nullopt;
    }
    const QStringList kinds = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("pdf")};
    if (options.document.isEmpty() || options.data.isEmpty()
        || (!options.exportKind.isEmpty() && !kinds.contains(options.exportKind)))
        return std::nullopt;
    return options;
}

// A new label of the document's size and shape, its document the given text.
std::optional<TemplateBean> newLabel(const QString &path, const QString &title, QString &error)
{
    // The content arrives as text or as raw bytes and is brought to UTF-8 bytes in both cases. A
    // file that cannot be read becomes empty text and is left to the checks below.
    const std::optional<CacheHelper::FileContent> content = CacheHelper::readFile(path);
    const QByteArray text = !content ? QByteArray()
                            : std::holds_alternative<QString>(*content) ? std::get<QString>(*content).toUtf8()
                                                                        : std::get<QByteArray>(*content);
    QString why;
    const nlohmann::ordered_json document = JsonInput::parse(text, &why);
    if (document.is_discarded()) {
        error = QStringLiteral("%1: not JSON: %2").arg(path, why);
        return std::nullopt;
    }
    // The order matters: indexing a constant JSON object with a key it lacks is undefined, so
    // "schema" is looked up only once it is known to exist.
    if (!document.is_object() || !document.contains("schema") || !document["schema"].is_object()) {
        error = QStringLiteral("%1: no label document").arg(path);
        return std::nullopt;
    }
    // The editor reads the document again; a value of the wrong type is refused here as it would be there,
    // naming where it is, before anything is saved.
    if (const LabelDocumentRead read = LabelTemplateStorage::read(document); !read) {
        error = QStringLiteral("%1: %2").arg(path, read.error);
        return std::nullopt;
    }
    const auto &schema = document["schema"];
    // A missing key and a value that is no number both give the fallback, so the lines below need
    // no checks of their own.
    const auto number = [](const nlohmann::ordered_json &json, const char *key, double absent) {
        const auto found = json.find(key);
        return found != json.end() && found->is_number() ? found->get<double>() : absent;
    };
    const double scale = number(schema, "scale", TemplateHelper::canvasScale);
    const auto size = schema.find("size");
    // The scale is a divisor below, so zero and negative values are refused together with a
    // missing size.
    if (!(scale > 0) || size == schema.end() || !size->is_object()) {
        error = QStringLiteral("%1: the label has no size").arg(path);
        return std::nullopt;
    }
    TemplateBean bean;
    bean.title = title.isEmpty() ? QFileInfo(path).completeBaseName() : title;
    // The schema's size is in canvas units, and dividing by the scale gives millimetres: a width
    // of 400 at scale 8 becomes 50. A missing width or height becomes 0.
    bean.width = number(*size, "width", 0.0) / scale;
    bean.height = number(*size, "height", 0.0) / scale;
    const auto circular = schema.find("circular");
    // 1 stands for a circular label and 0 for any other; a "circular" that is not a boolean counts
    // as not circular.
    bean.type = circular != schema.end() && circular->is_boolean() && circular->get<bool>() ? 1 : 0;
    bean.column_count = qint64(number(schema, "column_count", 1));
    bean.column_gap = number(schema, "column_spacing", 2.0);
    // The text as read is kept, not the parsed document written out again, so number formats and
    // spacing stay as they were.
    bean.editJsonString = text;
    return bean;
}

// The template document registered as a local template, as the open dialog does with a picked file.
std::optional<TemplateBean> openedFile(const QString &path, QString &error)
{
    const std::optional<CacheHelper::FileContent> content = CacheHelper::readFile(path);
    // Only content read as text can be a template document. Raw bytes and an unreadable file both
    // leave the pointer null, and all failures share the one message below.
    const QString *text = content ? std::get_if<QString>(&*content) : nullptr;
    std::optional<TemplateBean> bean = text ? ShareUtil::createTemplate(QFileInfo(path).absoluteFilePath(), *text)
                                            : std::nullopt;
    if (!bean)
        error = QStringLiteral("%1: not a readable template document").arg(path);
    return bean;
}

int runSaveLabel(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const std::optional<Options> options = parse(args);
    if (!options)
        return devUsageError(err, kUsage);
    const auto fail = [&err](const QString &message) {
        err << "tagwell-dev save-label: " << message << '\n';
        return 1;
    };
    // Both calls come before the label is read, because opening a template file already registers
    // it in the local store.
    CacheHelper::initAt(options->data);
    CacheUtil::init(QString(), std::make_unique<MemoryCredentialStore>());
    QStringList messages;
    // Messages a user would see as toasts are collected here instead. The list is declared before
    // the logic and so outlives it.
    AppOverlay::setToastSink([&messages](const QString &text) { messages << text; });
    // Joins the step with the messages collected so far: two messages a and b give "save failed:
    // a; b", and none gives just "save failed".
    const auto reason = [&messages](const char *step) {
        return messages.isEmpty() ? QString::fromLatin1(step) : QStringLiteral("%1: %2").arg(QLatin1String(step), messages.join(QStringLiteral("; ")));
    };

    QString error;
    // The suffix alone picks the reader, in any letter case. The --title option reaches only new
    // labels; a template file goes in without it.
    const bool tqz = options->document.endsWith(QLatin1String(ShareUtil::templateSuffix), Qt::CaseInsensitive);
    const std::optional<TemplateBean> bean =
        tqz ? openedFile(options->document, error) : newLabel(options->document, options->title, error);
    if (!bean)
        return fail(error);

    // The state is shared with the logic, so this function sees the title and the file path that
    // saving leaves in it.
    auto state = std::make_shared<NewTemplateState>(AppServices::application(), *bean);
    NewTemplateLogic logic(state, QString::number(QDateTime::currentMSecsSinceEpoch()),
                           ScreenSettings::application().cloudSaveNeverTip);
    // Loading has to end before onSave() is called, since the save needs the loaded label.
    if (!ended(logic.initMivoraController()))
        return fail(QStringLiteral("the label could not be loaded"));
    const QFuture<bool> saving = logic.onSave();
    // Three outcomes are kept apart: empty for a time-out, false for a save that stopped and true
    // for one that went through. The result is read only from a future that has ended.
    const std::optional<bool> saved = ended(saving) ? std::optional(saving.result()) : std::nullopt;
    // Signed out, the one save that stops without a message is a declined title proposal.
    if (saved && !*saved && messages.isEmpty())
        return fail(QStringLiteral("save stopped: another template of that folder has the title \"%1\"")
                        .arg(state->templateBean.title));
    if (!saved || !*saved)
        return fail(reason("save failed"));
    // The path is read from the state only after the save succeeded. The database file is named
    // too, because the save writes to it as well.
    out << state->filePath << '\n' << CacheDBUtil::dbPath() << '/' << CacheDBUtil::fileName << '\n';

    if (!options->exportKind.isEmpty()) {
        const QString target = QFileInfo(options->exportPath).absoluteFilePath();
        // Set back by one second because file times can be coarser than the clock: a file written
        // at 5.4 s but stamped 5 s would look older than a start at 5.2 s, yet is newer than 4.2
        // s.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        // Answers the save dialog's question with the given path. The path is captured by value,
        // so the chooser stays valid after this block.
        PickUtil::setSaveChooser([target](const PickUtil::SaveRequest &) { return std::optional(target); });
        // Drops the messages of the save, so that a failed export reports only its own.
        messages.clear();
        const int kind = options->exportKind == QLatin1String("jpg") ? 1 : options->exportKind == QLatin1String("pdf") ? 2 : 0;
        const bool exported = ended(logic.onSaveAsFile(kind));
        const QFileInfo written(target);
        // Success is judged by the file itself: it must exist, hold data and be newer than the
        // start, so a file left over from an earlier run does not pass as this export.
        if (!exported || !written.exists() || written.size() == 0 || written.lastModified() < started)
            return fail(reason("export failed"));
        out << target << '\n';
    }
    return 0;
}

} // namespace save_label

TAGWELL_DEV_COMMAND("save-label", "saves a label as an editor tab does and exports its picture",
                    save_label::kUsage, save_label::runSaveLabel);
