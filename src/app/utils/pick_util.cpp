#include "app/utils/pick_util.h"

#include "app/utils/app_overlay.h"
#include "app/utils/file_util.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

PickUtil::Chooser &chooser()
{
    static PickUtil::Chooser instance;
    return instance;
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

void PickUtil::setChooser(Chooser given)
{
    chooser() = std::move(given);
}

std::optional<PickedFile> PickUtil::pick(const PickRequest &request)
{
    if (!chooser())
        return std::nullopt;
    const std::optional<QString> path = chooser()(request);
    if (!path || path->isEmpty())
        return std::nullopt;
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
    return pick({extensions, false});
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
    return pick({imageExtensions(), true});
}

QStringList PickUtil::imageExtensions()
{
    QStringList extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions << QString::fromLatin1(format);
    return extensions;
}
