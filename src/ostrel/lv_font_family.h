// The font of a text-bearing node: its family name, the file that supplies it and its registration.
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class LvFontFamily {
public:
    // The family every text falls back to; Debian's Noto CJK fonts supply it.
    static constexpr const char *defaultFamily = "NotoSansSC";
    static constexpr const char *defaultFamilyAsset = "packages/vevuzevido/NotoSansSC";

    LvFontFamily(QString fontFamily, QString name, std::optional<QString> fileName = {},
                 std::optional<QString> downloadUrl = {}, std::optional<QString> locale = {},
                 bool isSystem = false);
    virtual ~LvFontFamily() = default;

    // Throws JsonTypeError when "font_family" is missing or a key has the wrong type.
    static LvFontFamily fromJson(const nlohmann::ordered_json &json);
    virtual nlohmann::ordered_json toJson() const;

    bool isLoad() const;
    // Registers the font once per run from the carried bytes or from the file in fontDir; false
    // when there is nothing to load or the bytes/file cannot be used.
    bool loadFontPath(const std::optional<QString> &fontDir);
    // Whether the font file exists in the directory; empty for a family without a file name.
    std::optional<bool> existsSyncPath(const std::optional<QString> &fontDir);
    std::optional<QString> filePath() const;

    // The family Qt knows for a family name written in a document (registered fonts report their own
    // family names; the default family maps to the system's Noto CJK font).
    static QString qtFamily(const QString &documentFamily);
    // Names registered since the program started (for tests and diagnostics).
    static bool isRegistered(const QString &documentFamily);

    QString fontFamily;
    std::optional<QString> fileName;
    std::optional<QByteArray> familyBytes;
    QString name;
    std::optional<QString> downloadUrl;
    std::optional<QString> locale;
    bool isSystem = false;
    std::optional<QString> fontDir;

private:
    bool loadFont();
    bool registerBytes(const QByteArray &bytes);
};
