#include "app/utils/pick_util.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/share_util.h"
#include "async/future_await.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QImageReader>

namespace {

PickUtil::Chooser &chooser()
{
    static PickUtil::Chooser instance;
    return instance;
}

PickUtil::SaveChooser &saveChooser()
{
    static PickUtil::SaveChooser instance;
    return instance;
}

QString &lastFolder()
{
    static QString folder;
    return folder;
}

void remember(const QString &path)
{
    lastFolder() = QFileInfo(path).absolutePath();
}

QString translated(const char *key)
{
    return AppTranslation::text(QLatin1String(key), LocaleUtil::getLocaleCode());
}

bool nameEndsWith(const PickedFile &file, const QStringList &suffixes)
{
    const QString name = file.name.isEmpty() ? QFileInfo(file.path).fileName() : file.name;
    for (const QString &suffix : suffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<PickedFile> refuse(const char *key)
{
    AppOverlay::toastKey(QLatin1String(key));
    return std::nullopt;
}

} // namespace

QString PickUtil::startFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    // A documents folder that does not exist would leave the dialog in its parent with the folder's name
    // typed in as the file name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void PickUtil::setChooser(Chooser given)
{
    chooser() = std::move(given);
}

std::optional<PickedFile> PickUtil::pick(const PickRequest &request)
{
    if (!chooser())
        return std::nullopt;
    PickRequest asked = request;
    asked.folder = startFolder();
    const std::optional<QString> path = chooser()(asked);
    if (!path || path->isEmpty())
        return std::nullopt;
    remember(*path);
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Picked file %s cannot be read: %s", qUtf8Printable(*path), qUtf8Printable(file.errorString()));
        return std::nullopt;
    }
    PickedFile picked;
    picked.path = *path;
    picked.name = QFileInfo(*path).fileName();
    picked.bytes = file.readAll();
    picked.size = picked.bytes.size();
    return picked;
}

std::optional<PickedFile> PickUtil::pickDoc(FileDocType kind)
{
    switch (kind) {
    case FileDocType::pdf:
        return pickPdf();
    case FileDocType::excel:
        return pickExcel();
    case FileDocType::csv:
        return pickCsv();
    default:
        return pickFile(FileUtil::docExtensions());
    }
}

std::optional<PickedFile> PickUtil::pickFile(const QStringList &extensions)
{
    return pick({extensions, false, {}});
}

std::optional<PickedFile> PickUtil::pickCsv()
{
    std::optional<PickedFile> file = pickFile(FileUtil::suffix_csv());
    if (file && !FileUtil::isCsv(file->path))
        return refuse("last_data_import_hint_csv_pick");
    return file;
}

std::optional<PickedFile> PickUtil::pickExcel()
{
    std::optional<PickedFile> file = pickFile(FileUtil::suffix_excel());
    if (file && !nameEndsWith(*file, {QStringLiteral(".xls"), QStringLiteral(".xlsx")}))
        return refuse("last_data_import_hint_excel_pick");
    return file;
}

std::optional<PickedFile> PickUtil::pickPdf()
{
    std::optional<PickedFile> file = pickFile(FileUtil::suffix_pdf());
    if (file && !nameEndsWith(*file, {QStringLiteral(".pdf")}))
        return refuse("hint_pdf_pick_type");
    return file;
}

std::optional<PickedFile> PickUtil::pickImage()
{
    return pick({imageExtensions(), true, {}});
}

QStringList PickUtil::imageExtensions()
{
    QStringList extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions << QString::fromLatin1(format);
    return extensions;
}

std::optional<PickedFile> PickUtil::pickTqz()
{
    const QString suffix = QString::fromLatin1(ShareUtil::templateSuffix);
    std::optional<PickedFile> file = pickFile({suffix.mid(1)});
    if (file && !nameEndsWith(*file, {suffix}))
        return refuse("hint_tqz_pick_type");
    return file;
}

void PickUtil::setSaveChooser(SaveChooser given)
{
    saveChooser() = std::move(given);
}

QFuture<std::optional<QString>> PickUtil::saveFilePath(QString title, QString suffix, QString fileName)
{
    QString extension = suffix;
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (!extension.isEmpty() && !FileUtil::checkFileExtension(fileName, suffix))
        fileName += QLatin1Char('.') + extension;
    while (true) {
        const std::optional<QString> path =
            saveChooser() ? saveChooser()({title, extension, fileName, startFolder()}) : std::nullopt;
        if (!path || path->isEmpty())
            co_return std::nullopt;
        remember(*path);
        if (!CacheHelper::internalFilePath(*path)) {
            const bool matches = extension.isEmpty() ||
                                 FileUtil::fileExtensionName(*path).compare(extension, Qt::CaseInsensitive) == 0;
            co_return matches ? *path : *path + QLatin1Char('.') + extension;
        }
        using Refusal = InternalPathRefusal;
        const AppOverlay::ButtonAnswer answer = co_await AppOverlay::showMessage(
            translated(Refusal::title), translated(Refusal::message), translated(Refusal::cancel),
            translated(Refusal::reselect));
        if (answer != BNDialogButtonType::positive)
            co_return std::nullopt;
    }
}

void PickUtil::saveFile(QByteArray bytes, QString title, QString suffix, QString fileName)
{
    saveFilePath(std::move(title), std::move(suffix), std::move(fileName))
        .then([bytes](const std::optional<QString> &path) {
            if (path && !CacheHelper::writeFile(*path, bytes))
                qWarning("file %s could not be written", qUtf8Printable(*path));
        });
}
