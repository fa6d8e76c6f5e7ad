// Printer capabilities from the model catalogue: name matching, property reading and derived paper.
#include "app/utils/attribute_tool.h"
#include "app/utils/catalogues.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Builds a catalogue entry whose properties keep the given order and any repeated keys, since the
// reader's result depends on both. Nothing is interpreted yet; that happens in getAttribute.
DeviceConfigBean entry(const QString &name, const QList<std::pair<QString, QString>> &properties = {})
{
    DeviceConfigBean config(name);
    for (const auto &[key, value] : properties)
        config.properties.append(PropertiesBean{key, value});
    return config;
}

} // namespace

// Replaces the accepted words and the printer catalogue, both shared by the whole process, with
// small known ones for each test.
class AttributeToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the assignment below, or the built-in words would be lost for the tests
        // that follow.
        savedNames = AttributeTool::ALLOW_NAME;
        AttributeTool::ALLOW_NAME = {"XY", "K", "Lb2"};
        // The names mix hyphen, underscore, space and letter case so that the matching rules have
        // something to bridge.
        Catalogues::instance().printer_config.set({entry("XY-200"), entry("XY"), entry("LAB"), entry("K_5"), entry("lb2 mini")});
    }
    void TearDown() override
    {
        AttributeTool::ALLOW_NAME = savedNames;
        // The catalogue is left empty and not put back, so a test that needs entries has to set
        // its own.
        Catalogues::instance().printer_config.set({});
    }
    QStringList savedNames;
};

// Accepted words are tried first, joined with the word after them, and the single words of the
// name serve as the fallback.
TEST_F(AttributeToolTest, MatchesAdvertisedNamesToCatalogueEntries)
{
    const struct {
        const char *advertised;
        const char *entry;  // empty: no match
    } cases[] = {
        {"XY_200 LAB", "XY-200"},   // accepted word joined with the next
        {"XY", "XY"},               // one accepted word alone
        {"LAB XY", "XY"},           // the accepted word last is not joined
        {"200 LAB", "LAB"},         // no accepted word: a word named like an entry
        {"xy_200", "XY"},           // accepted words are case-sensitive: no candidate, but "xy" names an entry
        {"K-5", "K_5"},
        {"Lb2 mini", "lb2 mini"},   // catalogue names compare without case and spaces
        {"XY_999 LAB", "XY"},       // candidate without entry falls back to the words, in order
        {"Xz_999 LAB", "LAB"},
        {"Z 300", ""},
        {"", ""},
    };
    for (const auto &k : cases) {
        const auto found = AttributeTool::_extractAttribute(k.advertised);
        // No match becomes an empty string, the same mark the table uses.
        EXPECT_EQ(found ? found->name : QString(), QString(k.entry)) << k.advertised;
        // include must agree with the extraction for every name, matched or not.
        EXPECT_EQ(AttributeTool::include(k.advertised), found.has_value());
    }
    // Hyphens and underscores become spaces while letters keep their case, so ignoring case is a
    // separate step of the comparison.
    EXPECT_EQ(AttributeTool::unifyName("a_b-c d"), "a b c d");
    // With an empty catalogue an accepted word is not enough, since a match needs an entry.
    Catalogues::instance().printer_config.set({});
    EXPECT_FALSE(AttributeTool::include("XY"));
}

TEST_F(AttributeToolTest, AppliesPropertiesInOrder)
{
    // Repeats and odd values are deliberate. COMMAND appears on both sides of CHECK_VERSION_CMD:
    // the later one replaces the command with CPCL, but by then the query command is already TSPL
    // and stays.
    Catalogues::instance().printer_config.set({entry("XY-200", {
        {"COMMAND", "ESC"}, {"CHECK_VERSION_CMD", "TSPL"}, {"COMMAND", "CPCL"},
        {"DPI", "300"}, {"ENABLE_COMPRESS", "true"}, {"ENABLE_ENABLE", "0"}, {"ENABLE_NET", "1"},
        {"PAPER_TYPE", "CONTINUE"}, {"PAPER_TYPE", "GAP"}, {"PAPER_TYPE", "GAP"},
        {"DENSITY_MAX", "12.9"}, {"SPEED_MAX", "fast"}, {"SPEED_MIN", ""}, {"OFFSET_PAPER_MIN", "-10"},
        {"PRINT_AFTER", "CUT"}, {"PRINT_AFTER_DEFAULT", "PEEL"}, {"PRINT_AFTER_DEFAULT", "NO_ACTION"},
        {"BT_TYPE", "BK"}, {"WIDTH_PRINT_HEAD_MAX", "80"}, {"LOCATION", "2"}, {"CONTENT_PADDING", "1.5"},
        {"IS_CHECK_VERSION", "yes"}, {"IS_RED_BLACK_PRINT", "1"}, {"IS_640B_MODEL", "1"},
        {"DEFAULT_SPEED_IOS", "3"}, {"UNKNOWN", "1"},
    })});
    const DeviceConfigBean config = AttributeTool::getAttribute("XY_200 LAB");
    EXPECT_EQ(config.name, "XY-200");
    EXPECT_EQ(config.command, "CPCL");
    EXPECT_EQ(config.queryCommand, "TSPL");  // the first command fills it only while empty
    EXPECT_EQ(config.dpi, "300");
    // The flag's value here is "true", yet it reads as false, while "1" turns enable_net on below.
    EXPECT_FALSE(config.enable_compress);
    EXPECT_FALSE(config.enable_enable);
    EXPECT_TRUE(config.enable_net);
    EXPECT_EQ(config.paper_type_list, (QStringList{"CONTINUE", "GAP", "GAP"}));
    // GAP gives 0 even though CONTINUE is listed before it.
    EXPECT_EQ(config.paperType, 0);  // the application's order decides
    // The fraction is cut and not rounded, so 12.9 gives 12. Text that is no number and an empty
    // value both end as 0.
    EXPECT_EQ(config.density_max, 12);
    EXPECT_EQ(config.speed_max, 0);
    EXPECT_EQ(config.speed_min, 0);
    EXPECT_EQ(config.offset_paper_min, -10);
    EXPECT_EQ(config.print_after, 3);  // an unknown action leaves it
    // The single BT_TYPE value sets all three characteristics.
    EXPECT_EQ(config.characteristic_write, "0000ff02-0000-1000-8000-00805f9b34fb");
    EXPECT_EQ(config.characteristic_read, "0000ff01-0000-1000-8000-00805f9b34fb");
    EXPECT_EQ(config.characteristic_mtu, "0000ff03-0000-1000-8000-00805f9b34fb");
    EXPECT_EQ(config.esc_location_value, 2);
    EXPECT_DOUBLE_EQ(config.print_content_margin, 1.5);
    EXPECT_FALSE(config.isQueryVision);
    EXPECT_TRUE(config.enable_red_black_print);
    EXPECT_TRUE(config.is_640b_model);
    EXPECT_EQ(AttributeTool::getAttribute("XY_200 LAB"), config);  // applying again gives the same

    // A name without an entry still yields a usable record: the advertised name with the default
    // settings.
    const DeviceConfigBean unknown = AttributeTool::getAttribute("Nothing 1");
    EXPECT_EQ(unknown, DeviceConfigBean("Nothing 1"));
    EXPECT_EQ(unknown.command, "TSPL");
    EXPECT_TRUE(unknown.paper_type_list.isEmpty());
}

TEST_F(AttributeToolTest, PaperFromThePrintHeadAndPaperTypes)
{
    // Heads of 72 and 80 give 76 x 130 and the size 3 flag, and 110 gives 100 x 150 and the size 4
    // flag. For 107 and 0 the paper stays 0 x 0 with neither flag set.
    const struct {
        const char *head;
        QStringList papers;
        int width, height, paperType;
        bool size3, size4;
    } cases[] = {
        {"80", {"BLACK_BLOCK", "CONTINUE"}, 76, 130, 1, true, false},
        {"72", {"BLACK_BLOCK"}, 76, 130, 2, true, false},
        {"107", {"ROLL"}, 0, 0, 0, false, false},
        {"110", {}, 100, 150, 0, false, true},
        {"0", {}, 0, 0, 0, false, false},
    };
    for (const auto &k : cases) {
        // The width is put in before the paper types, which are appended in the order of the row.
        DeviceConfigBean model = entry("XY", {{"WIDTH_PRINT_HEAD_MAX", k.head}});
        for (const QString &paper : k.papers)
            model.properties.append(PropertiesBean{"PAPER_TYPE", paper});
        Catalogues::instance().printer_config.set({model});
        const DeviceConfigBean config = AttributeTool::getAttribute("XY");
        // Paper size depends on the head, paper type on the list: BLACK_BLOCK alone gives 2, but
        // together with CONTINUE it gives 1.
        EXPECT_EQ(config.paperWidth, k.width) << k.head;
        EXPECT_EQ(config.paperHeight, k.height) << k.head;
        EXPECT_EQ(config.paperType, k.paperType) << k.head;
        EXPECT_EQ(config.isSize3, k.size3) << k.head;
        EXPECT_EQ(config.isSize4, k.size4) << k.head;
    }
}

// Runs without the fixture and so sees the built-in words, which relies on TearDown having
// restored them after each fixture test.
TEST(AttributeTool, BuiltInWordsAndKeys)
{
    EXPECT_EQ(AttributeTool::ALLOW_NAME.size(), 33);
    // Returns how many entries it removed, so zero means that the words are distinct and the
    // shared list is left as it was.
    EXPECT_EQ(AttributeTool::ALLOW_NAME.removeDuplicates(), 0);
    for (const QString &word : AttributeTool::ALLOW_NAME) {
        EXPECT_TRUE(word.size() >= 1 && word.size() <= 8) << word.toStdString();
        // A separator inside a word would break the matching, which works on the separate words of
        // a name.
        for (QChar ch : word)
            EXPECT_TRUE(ch.isLetterOrNumber() && ch.unicode() < 128) << word.toStdString();
    }
    // The key is the lower-case hexadecimal MD5 of the address exactly as written, colons and
    // capitals included.
    EXPECT_EQ(AttributeTool::generateKey("DC:0D:30:11:22:33"),
              QString::fromLatin1(QCryptographicHash::hash("DC:0D:30:11:22:33", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(AttributeTool::generateKey(""), "d41d8cd98f00b204e9800998ecf8427e");
}
