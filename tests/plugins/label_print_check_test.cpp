// The check of what cannot print as it stands, and what a print draws of such a label: an element outside the
// label counted once, whatever else is wrong with it; a barcode longer than its type allows refused as one whose
// content its symbology refuses; and either left out of the picture a print draws, never its error badge.
#include "label_document/label_print_check.h"
#include "label_document/mivora_json.h"

#include "support/wait_until.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The tea label (a name, and a Code 128 "code" across its middle), as `edit` leaves its nodes.
LabelTemplateStoragePtr teaLabel(const std::function<void(Json &text, Json &barcode)> &edit)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/tea_label.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Json json = Json::parse(file.readAll().toStdString());
    Json *text = nullptr, *barcode = nullptr;
    for (Json &node : json["templates"])
        (node["code"] == "barcode" ? barcode : text) = &node;
    edit(*text, *barcode);
    // The code shows its content, bound to no column.
    (*barcode)["var_value"] = (*barcode)["content"];
    return LabelTemplateStorage::read(QByteArray::fromStdString(json.dump())).storage;
}

// The code made an EAN-13 of letters, which its symbology refuses.
void refused(Json &code)
{
    code["type"] = "CodeEAN13";
    code["lv_type"] = {{"type", "CodeEAN13"}, {"name", "EAN13"}, {"max_length", 13}, {"min_length", 13}};
    code["content"] = "ABC";
}

std::vector<std::pair<LabelPrintIssue::Kind, QString>> kinds(const QList<LabelPrintIssue> &issues)
{
    std::vector<std::pair<LabelPrintIssue::Kind, QString>> found;
    for (const LabelPrintIssue &issue : issues)
        found.emplace_back(issue.kind, issue.key);
    return found;
}

// The editor's error badge is this red.
int badgePixels(const QImage &image)
{
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += rgb.pixel(x, y) == qRgb(0xF4, 0x43, 0x36);
    return count;
}

int darkPixels(const QImage &image)
{
    int count = 0;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            count += grey.constScanLine(y)[x] < 128;
    return count;
}

} // namespace

using Kind = LabelPrintIssue::Kind;

// An element wholly outside the label is one issue of one label, even when it is also a barcode its symbology
// refuses: it does not print, whatever it holds.
TEST(LabelPrintCheck, AnElementOutsideTheLabelIsCountedOnce)
{
    const struct {
        const char *name;
        std::function<void(Json &, Json &)> edit;
        std::vector<std::pair<Kind, QString>> issues;
        bool barcodeRefused, outsideLabel;
    } cases[] = {
        {"a refused barcode outside",
         [](Json &, Json &code) {
             refused(code);
             code["offset"]["x"] = 500.0;
         },
         {{Kind::outsideLabel, "code"}}, false, true},
        {"a text outside, a refused barcode inside",
         [](Json &name, Json &code) {
             name["offset"]["x"] = 500.0;
             refused(code);
         },
         {{Kind::outsideLabel, "name"}, {Kind::barcodeRefused, "code"}}, true, true},
        {"both outside",
         [](Json &name, Json &code) {
             name["offset"]["x"] = 500.0;
             code["offset"]["y"] = -400.0;
         },
         {{Kind::outsideLabel, "name"}, {Kind::outsideLabel, "code"}}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LabelTemplateStoragePtr label = teaLabel(c.edit);
        ASSERT_TRUE(label);
        EXPECT_EQ(kinds(LabelPrintCheck::issues(*label)), c.issues);
        const LabelPrintTally tally = LabelPrintCheck::tally({label, teaLabel([](Json &, Json &) {}), label});
        EXPECT_EQ(tally.labels, 2);
        EXPECT_EQ(tally.barcodeRefused, c.barcodeRefused);
        EXPECT_EQ(tally.outsideLabel, c.outsideLabel);
        EXPECT_EQ(tally.firstLabel, 0);
        EXPECT_EQ(int(tally.firstIssues.size()), int(c.issues.size()));
    }
}

// A Code 128 type allows 80 characters: 80 print, 81 and 3,000 are refused before anything is drawn, told as
// the symbology's own refusals are; characters are counted as the user counts them.
TEST(LabelPrintCheck, ABarcodeLongerThanItsTypeAllowsIsRefused)
{
    const struct {
        QString content;
        bool refused;
    } cases[] = {
        {QString(80, QLatin1Char('A')), false},
        {QString(81, QLatin1Char('A')), true},
        {QString(3000, QLatin1Char('7')), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.size());
        const LabelTemplateStoragePtr label =
            teaLabel([&](Json &, Json &code) { code["content"] = c.content.toStdString(); });
        const QList<LabelPrintIssue> issues = LabelPrintCheck::issuesOfOwnDocument(*label);
        using Found = std::vector<std::pair<Kind, QString>>;
        const Found expected = c.refused ? Found{{Kind::barcodeRefused, "code"}} : Found{};
        EXPECT_EQ(kinds(issues), expected);
        if (c.refused) {
            EXPECT_EQ(LabelPrintCheck::describe(issues.first()),
                      QStringLiteral("barcode \"code\" (CODE128) cannot be printed: %1 characters, more than the 80 "
                                     "its type allows")
                          .arg(c.content.size()));
        }
    }
}

// Printed anyway, a label goes without the barcode that cannot print, rather than with the editor's error badge
// in its place; the editor's own picture of it still shows the badge, and a barcode that prints is drawn.
TEST(LabelPrintCheck, APrintOfALabelWithABarcodeThatCannotPrintLeavesItOut)
{
    const auto printed = [](const LabelTemplateStoragePtr &label) {
        QFuture<InfiniteDrawImage::Bitmap> drawing = MivoraJson::toBitmapBackgroundColor(label, 8);
        EXPECT_TRUE(waitUntil([&] { return drawing.isFinished(); }));
        return drawing.result();
    };
    const InfiniteDrawImage::Bitmap plain = printed(teaLabel([](Json &name, Json &) { name["offset"]["x"] = 500.0; }));
    ASSERT_FALSE(plain.image.isNull());
    EXPECT_GT(darkPixels(plain.image), 1000) << "the barcode that prints is drawn";
    for (const std::string &content : {std::string("ABC"), std::string(3000, '7')}) {
        SCOPED_TRACE(content.size());
        const auto label = [&] {
            return teaLabel([&](Json &name, Json &code) {
                name["offset"]["x"] = 500.0;
                if (content == "ABC")
                    refused(code);
                else
                    code["content"] = content;
            });
        };
        const InfiniteDrawImage::Bitmap bitmap = printed(label());
        ASSERT_FALSE(bitmap.image.isNull());
        EXPECT_TRUE(bitmap.failures.isEmpty()) << bitmap.failures.join("; ").toStdString();
        EXPECT_EQ(badgePixels(bitmap.image), 0);
        EXPECT_EQ(darkPixels(bitmap.image), 0) << "nothing of the barcode is drawn";

        if (content.size() < 80) {
            QFuture<InfiniteDrawImageResult> cover = MivoraJson::toImageBackgroundImage(label(), 8, 0);
            ASSERT_TRUE(waitUntil([&] { return cover.isFinished(); }));
            ASSERT_TRUE(cover.result().pngBytes);
            EXPECT_GT(badgePixels(QImage::fromData(*cover.result().pngBytes)), 0) << "the editor's picture shows it";
        }
    }
}
