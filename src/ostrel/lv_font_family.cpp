/*
 * Makes the fonts named by a document usable in Qt and translates document family names to the
 * names Qt knows. A successful load enters the pair in one process-wide table, which isLoad,
 * isRegistered and qtFamily then consult. Text therefore has to be laid out after loading, or
 * qtFamily cannot yet return the registered family.
 */
#include "ostrel/lv_font_family.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFontDatabase>
#include <QHash>

namespace lv_font_family_detail {

// Document family name -> family Qt reports for the registered bytes. Registration happens once per
// run and is never undone, like the process-wide list of loaded families it stands for.
QHash<QString, QString> &registered()
{
    // Built on first use and shared by all LvFontFamily objects, so a font loaded through one
    // object counts as loaded for every other with the same fontFamily.
    static QHash<QString, QString> families;
    return families;
}

using Json = nlohmann::ordered_json;

Json optionalJson(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

} // namespace lv_font_family_detail

LvFontFamily::LvFontFamily(QString fontFamily, QString name, std::optional<QString> fileName,
                           std::optional<QString> downloadUrl, std::optional<QString> locale, bool isSystem)
    : fontFamily(std::move(fontFamily)), fileName(std::move(fileName)), name(std::move(name)),
      downloadUrl(std::move(downloadUrl)), locale(std::move(locale)), isSystem(isSystem)
{
}

LvFontFamily LvFontFamily::fromJson(const nlohmann::ordered_json &json)
{
    const auto family = LabelJsonUtil::readText(json, "font_family");
    if (!family)
        throw JsonTypeError("\"font_family\" is required");
    // A missing name falls back to the family name, and a missing "is_system" means the font has
    // to be loaded.
    LvFontFamily result(*family, LabelJsonUtil::readText(json, "name").value_or(*family),
                        LabelJsonUtil::readText(json, "file_name"), LabelJsonUtil::readText(json, "download_url"),
                        LabelJsonUtil::readText(json, "locale"), LabelJsonUtil::readBool(json, "is_system").value_or(false));
    if (const auto bytes = LabelJsonUtil::readText(json, "family_bytes"))
        result.familyBytes = QByteArray::fromBase64(bytes->toLatin1());
    return result;
}

nlohmann::ordered_json LvFontFamily::toJson() const
{
    using namespace lv_font_family_detail;
    Json json = Json::object();
    json["font_family"] = fontFamily.toStdString();
    json["file_name"] = optionalJson(fileName);
    json["name"] = name.toStdString();
    json["download_url"] = optionalJson(downloadUrl);
    json["locale"] = optionalJson(locale);
    json["is_system"] = isSystem;
    return json;
}

bool LvFontFamily::isLoad() const
{
    // System fonts count as loaded without an entry in the table, so isRegistered can be false
    // where this is true.
    return isSystem || lv_font_family_detail::registered().contains(fontFamily);
}

bool LvFontFamily::loadFontPath(const std::optional<QString> &dir)
{
    // The directory is kept even when the font is already loaded, and later filePath calls use it.
    fontDir = dir;
    return loadFont();
}

std::optional<QString> LvFontFamily::filePath() const
{
    if (!fileName)
        return std::nullopt;
    return fontDir.value_or(QString()) + QLatin1Char('/') + *fileName;
}

// Also replaces fontDir, so a later filePath call answers for this directory. An empty result
// means there is no file name to look for, false that the file is absent.
std::optional<bool> LvFontFamily::existsSyncPath(const std::optional<QString> &dir)
{
    fontDir = dir;
    const auto path = filePath();
    if (!path)
        return std::nullopt;
    return QFile::exists(*path);
}

bool LvFontFamily::loadFont()
{
    if (isLoad())
        return true;
    // Carried bytes take precedence over the file; if the font engine rejects them, the file is
    // not tried.
    if (familyBytes)
        return registerBytes(*familyBytes);
    if (!fileName || fileName->isEmpty())
        return false;
    QFile file(*filePath());
    if (!file.exists())
        return false;
    // A file that exists but cannot be read is reported like bytes the font engine rejects.
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "font" << fontFamily << "unreadable:" << file.errorString();
        return false;
    }
    return registerBytes(file.readAll());
}

bool LvFontFamily::registerBytes(const QByteArray &bytes)
{
    // Qt returns a negative id for data it cannot use. A failure leaves no entry in the table, so
    // a later load tries again.
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qDebug() << "font" << fontFamily << "rejected by the font engine";
        return false;
    }
    // Only the first family Qt reports is kept, even if the data holds several.
    lv_font_family_detail::registered().insert(fontFamily, families.first());
    return true;
}

QString LvFontFamily::qtFamily(const QString &documentFamily)
{
    static const QString notoSansSc = QStringLiteral("Noto Sans CJK SC");
    // The table is asked before the default names, so a registered font called "NotoSansSC" wins
    // over the system's Noto font. An unknown name is returned unchanged.
    const auto &families = lv_font_family_detail::registered();
    if (const auto it = families.constFind(documentFamily); it != families.constEnd())
        return *it;
    if (documentFamily == QLatin1String(defaultFamily) || documentFamily == QLatin1String(defaultFamilyAsset))
        return notoSansSc;
    return documentFamily;
}

bool LvFontFamily::isRegistered(const QString &documentFamily)
{
    return lv_font_family_detail::registered().contains(documentFamily);
}
