/*
 * Checks how a font family is read from JSON, written back and loaded into Qt from a directory.
 * fromJson fills the object, loadFontPath looks for its file and answers true or false, and
 * qtFamily turns the stored family name into the one Qt knows. Loaded families are remembered for
 * the whole process by family name, so each case that expects a failure uses a name of its own.
 */
#include "ostrel/lv_font_family.h"

#include "ostrel/label_json_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace font_family_test {
QString notoFile()
{
    return QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
}
} // namespace font_family_test

TEST(FontFamily, ReadsAndWritesItsJson)
{
    // AAEC is base64 for the bytes 0, 1 and 2. The JSON has no name key, so name falls back to
    // font_family.
    const auto family = LvFontFamily::fromJson(Json::parse(R"({"font_family": "Foo", "family_bytes": "AAEC", "is_system": false})"));
    EXPECT_EQ(family.name, "Foo");
    // The length is needed because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(family.familyBytes, QByteArray("\x00\x01\x02", 3));
    // family_bytes is read but not written back, so a family that carries its font loses the bytes
    // in a round trip through JSON.
    EXPECT_EQ(family.toJson().dump(),
              R"({"font_family":"Foo","file_name":null,"name":"Foo","download_url":null,"locale":null,"is_system":false})");
    EXPECT_THROW(LvFontFamily::fromJson(Json::parse(R"({"name": "x"})")), JsonTypeError);
    EXPECT_THROW(LvFontFamily::fromJson(Json::parse(R"({"font_family": "x", "is_system": 1})")), JsonTypeError);
    EXPECT_THROW(LvFontFamily::fromJson(Json::parse(R"({"font_family": 3})")), JsonTypeError);
}

TEST(FontFamily, SystemFamiliesAreAlwaysLoaded)
{
    LvFontFamily family(QStringLiteral("SystemOnly"), QStringLiteral("SystemOnly"), QStringLiteral("missing.ttf"));
    family.isSystem = true;
    EXPECT_TRUE(family.isLoad());
    EXPECT_TRUE(family.loadFontPath(QStringLiteral("/nonexistent")));
}

TEST(FontFamily, LoadsFromTheFontDirectoryOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(font_family_test::notoFile(), dir.filePath("body.ttf")));
    LvFontFamily family(QStringLiteral("BodyFont"), QStringLiteral("Body"), QStringLiteral("body.ttf"));
    EXPECT_EQ(family.existsSyncPath(dir.path()), true);
    EXPECT_EQ(*family.filePath(), dir.path() + "/body.ttf");
    // Holds only while nothing in the process has loaded BodyFont before.
    EXPECT_FALSE(family.isLoad());
    EXPECT_TRUE(family.loadFontPath(dir.path()));
    EXPECT_TRUE(family.isLoad());
    EXPECT_EQ(LvFontFamily::qtFamily(QStringLiteral("BodyFont")), "Noto Sans");
    // Loaded once per run: a second family object answers at once, even without its file.
    LvFontFamily again(QStringLiteral("BodyFont"), QStringLiteral("Body"), QStringLiteral("gone.ttf"));
    EXPECT_TRUE(again.loadFontPath(QStringLiteral("/nonexistent")));
}

TEST(FontFamily, FailuresAnswerFalse)
{
    QTemporaryDir dir;
    LvFontFamily noFile(QStringLiteral("NoFile"), QStringLiteral("NoFile"));
    // Three answers are told apart: nullopt when the family names no file, false when the named
    // file is not in the directory, true when it is.
    EXPECT_EQ(noFile.existsSyncPath(dir.path()), std::nullopt);
    EXPECT_FALSE(noFile.loadFontPath(dir.path()));

    LvFontFamily missing(QStringLiteral("Missing"), QStringLiteral("Missing"), QStringLiteral("missing.ttf"));
    EXPECT_EQ(missing.existsSyncPath(dir.path()), false);
    EXPECT_FALSE(missing.loadFontPath(dir.path()));

    QFile junk(dir.filePath("junk.ttf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    LvFontFamily rejected(QStringLiteral("Junk"), QStringLiteral("Junk"), QStringLiteral("junk.ttf"));
    EXPECT_FALSE(rejected.loadFontPath(dir.path()));
    EXPECT_FALSE(rejected.isLoad());

    // A file that exists but cannot be read (a directory by that name) answers false, not an error.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ttf"));
    LvFontFamily unreadable(QStringLiteral("Folder"), QStringLiteral("Folder"), QStringLiteral("folder.ttf"));
    EXPECT_FALSE(unreadable.loadFontPath(dir.path()));

    // Carried bytes win over the file named beside them.
    LvFontFamily carried(QStringLiteral("Carried"), QStringLiteral("Carried"), QStringLiteral("missing.ttf"));
    carried.familyBytes = QByteArray("junk");
    EXPECT_FALSE(carried.loadFontPath(dir.path()));
}

TEST(FontFamily, DefaultFamilyIsNotoSansCjk)
{
    for (const char *name : {LvFontFamily::defaultFamily, LvFontFamily::defaultFamilyAsset}) {
        QFont font(LvFontFamily::qtFamily(QString::fromLatin1(name)));
        // QFontInfo reports the font that was really matched, so a silent fallback to another face
        // would show here.
        EXPECT_EQ(QFontInfo(font).family(), "Noto Sans CJK SC") << name;
    }
}
