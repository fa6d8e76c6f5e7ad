/*
 * Renders label documents to images through MivoraJson and checks sizes, single pixels, colour
 * layers and failure messages. Most tests build a label of three plain boxes in code, while two
 * read a document from disk. For the boxes, ColourBoxReader swaps the reader registered for path
 * nodes, so it has to be alive while a document is read. Documents go in as JSON or as storage
 * already read, and results come back through futures that the tests wait on.
 */
#include "doc_test_node.h"
#include "label_document/mivora_json.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <QFile>
#include <QPainter>

// A box painted in its colour that remembers the serial index it was moved to.
class ColourBoxNode : public DocTestNode {
public:
    using DocTestNode::DocTestNode;
    int shownSerialIndex = 0;
    // Fills from the origin, so it relies on the painter having been moved to the node's offset
    // beforehand.
    void paint(QPainter &painter, const QSizeF &size) override { painter.fillRect(QRectF(QPointF(), size), color()); }
    void setSerialIndex(int index) override { shownSerialIndex = index; }
    // Has to build a ColourBoxNode again; a plain DocTestNode would lose the painting and the
    // remembered index. The key is taken from args as it is, while the offset falls back to this
    // node's own.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override
    {
        LabelNodeArgs a = argsOf(*this);
        a.key = args.key;
        a.offset = args.offset.value_or(offset());
        auto twin = std::make_shared<ColourBoxNode>(code(), size, a, text);
        // The constructor starts the index at 0, so it has to be carried over by hand.
        twin->shownSerialIndex = shownSerialIndex;
        return twin;
    }

    // Lets DocTestNode parse the JSON and rebuilds the outcome as a ColourBoxNode. It is static so
    // that its address can be registered as a reader.
    static LabelNodePtr read(const nlohmann::ordered_json &json)
    {
        const auto plain = std::static_pointer_cast<DocTestNode>(DocTestNode::read(json));
        LabelNodeArgs args = argsOf(*plain);
        args.key = plain->key;
        args.offset = plain->offset();
        return std::make_shared<ColourBoxNode>(NodeCode::path, plain->size, args, plain->text);
    }
};

// Swaps the reader for path nodes for as long as it lives. Registering returns the reader that was
// there before, and the destructor puts it back, so later tests read path nodes as usual.
struct ColourBoxReader {
    ColourBoxReader() : shapes(MvNodeHelpers::registerReader(NodeCode::path, &ColourBoxNode::read)) {}
    ~ColourBoxReader() { MvNodeHelpers::registerReader(NodeCode::path, shapes); }
    MvNodeHelpers::Reader shapes;
};

namespace {

using Json = nlohmann::ordered_json;

// A 20 x 20 point square, 10 points from the top. At 3 points and 12 pixels per mm one point is 4
// pixels, so the box at x = 0 covers 80 x 80 pixels starting at (0, 40), with its centre at (40,
// 80).
Json box(const char *id, double x, QRgb color)
{
    return Json{{"size", {{"width", 20.0}, {"height", 20.0}}}, {"offset", {{"x", x}, {"y", 10.0}}}, {"id", id},
                {"code", "path"}, {"color", color}};
}

// A 40 x 30 mm label at 3 points per millimetre with a red, a black and a blue box side by side.
Json threeColourLabel(QRgb background = 0xFFFFFFFF)
{
    // Sizes are in points: 120 / 3 = 40 mm and 90 / 3 = 30 mm.
    return Json{{"schema",
                 {{"size", {{"width", 120.0}, {"height", 90.0}}},
                  {"scale", 3.0},
                  {"circular", false},
                  {"quarter_turns", 0},
                  {"background_color", background}}},
                {"templates", {box("red", 0, 0xFFFF0000), box("black", 40, 0xFF000000), box("blue", 80, 0xFF0000FF)}}};
}

// Waits for the result. Without PNG bytes it returns a null image, which the callers notice
// through its size or pixels. The fixed format makes pixel() comparable with 0xAARRGGBB literals.
QImage render(const QFuture<InfiniteDrawImageResult> &future)
{
    const InfiniteDrawImageResult result = future.result();
    if (!result.pngBytes)
        return {};
    return QImage::fromData(*result.pngBytes, "PNG").convertToFormat(QImage::Format_ARGB32);
}

// Box centres at 12 px/mm: each box is 20 points = 80 px wide, 40 points (160 px) apart.
constexpr QPoint redAt(40, 80), blackAt(200, 80), blueAt(360, 80);

} // namespace

TEST(MivoraJson, PrintImageIsTheLabelTimesPixelsPerMillimetre)
{
    ColourBoxReader reader;
    const QImage image = render(MivoraJson::toImageBackgroundColor(threeColourLabel(), 12));
    // 40 mm * 12 = 480 and 30 mm * 12 = 360 pixels. Checked with ASSERT, since the pixel reads
    // below need these bounds.
    ASSERT_EQ(image.size(), QSize(480, 360));
    EXPECT_EQ(image.pixel(redAt), 0xFFFF0000);
    EXPECT_EQ(image.pixel(blackAt), 0xFF000000);
    EXPECT_EQ(image.pixel(blueAt), 0xFF0000FF);
    // The last pixel lies outside every box, so it shows opaque white paper and proves the image
    // is filled to its corner.
    EXPECT_EQ(image.pixel(479, 359), 0xFFFFFFFF);
}

TEST(MivoraJson, HandedOverDocumentPaintsTheSamePrintImage)
{
    ColourBoxReader reader;
    const LabelDocumentRead read = LabelTemplateStorage::read(threeColourLabel());
    ASSERT_TRUE(read);
    const QImage image = MivoraJson::toBitmapOfOwnDocument(read.storage, 12).result().image.convertToFormat(
        QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(480, 360));
    EXPECT_EQ(image.pixel(redAt), 0xFFFF0000);
    EXPECT_EQ(image.pixel(blackAt), 0xFF000000);
    EXPECT_EQ(image.pixel(blueAt), 0xFF0000FF);
    EXPECT_EQ(image.pixel(479, 359), 0xFFFFFFFF);
    // A missing document is reported as a failure in the result.
    EXPECT_FALSE(MivoraJson::toBitmapOfOwnDocument(nullptr, 12).result().failures.isEmpty());
}

// Drawn straight onto other pixels (a printer's dots, stretched unevenly), every box lands where the picture at
// 12 px/mm scaled to those pixels shows it: the two differ only at the boxes' edges.
TEST(MivoraJson, DrawnOntoGivenPixelsTheLabelLiesWhereItsScaledPictureDoes)
{
    ColourBoxReader reader;
    const LabelDocumentRead read = LabelTemplateStorage::read(threeColourLabel());
    ASSERT_TRUE(read);
    EXPECT_EQ(MivoraJson::printImageSize(*read.storage, 12), QSize(480, 360));
    // 304 / 480 is about 0.633 and 224 / 360 about 0.622, so the label is squeezed differently in
    // each direction.
    const QSize dots(304, 224);
    // Draws from a copy, which leaves read.storage as it was read for the second drawing.
    const QImage scaled = MivoraJson::toBitmapOfOwnDocument(read.storage->copy(false), 12)
                              .result()
                              .image.scaled(dots, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    const QImage drawn =
        MivoraJson::toBitmapOfOwnDocumentAt(read.storage, 12, dots).result().image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), dots);
    // True when the pixel and its eight neighbours in the scaled picture share one colour.
    // Neighbours beyond the border are clamped onto it, so border pixels can be judged as well.
    const auto uniform = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (scaled.pixel(std::clamp(x + dx, 0, dots.width() - 1), std::clamp(y + dy, 0, dots.height() - 1))
                    != scaled.pixel(x, y))
                    return false;
        return true;
    };
    int edges = 0;
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x) {
            // Inside flat areas both ways of drawing must agree exactly. Pixels next to a colour
            // change are only counted, because smooth scaling blends them.
            if (uniform(x, y))
                ASSERT_EQ(drawn.pixel(x, y), scaled.pixel(x, y)) << x << "," << y;
            else
                ++edges;
        }
    // Some edges must be found, or both pictures could be blank and still agree. The upper limit,
    // 304 * 224 / 20 = 3404 pixels, keeps the exact comparison in force for over 95% of the image.
    EXPECT_GT(edges, 0);
    EXPECT_LT(edges, dots.width() * dots.height() / 20);
    // A default QSize is invalid, and asking for it yields a failure entry.
    EXPECT_FALSE(MivoraJson::toBitmapOfOwnDocumentAt(read.storage, 12, QSize()).result().failures.isEmpty());
}

// A label drawn at a printer's dots in greys only is one grey channel, which is all the threshold reads. A
// colour keeps full colour: yellow's mean (170) is dark under the threshold while its grey level (215) is
// light, so a yellow text drawn in grey would vanish from the label.
TEST(MivoraJson, AtTheDotsAGreyLabelIsOneGreyChannelAndAColouredOneKeepsItsColours)
{
    // The folder comes from the environment; if the variable is not set, the file does not open
    // and the test stops at the next line.
    QFile fixture(qEnvironmentVariable("TAGWELL_FIXTURES") + "/print/road_label.json");
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const Json road = Json::parse(fixture.readAll().toStdString());
    const QSize dots(400, 240);
    // The dots under the threshold in the name's band (above the codes) and in the codes' band below it.
    constexpr int kCodesFrom = 75;
    const auto darkDots = [](const QImage &image, int from, int to) {
        int dark = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Compares the sum of the channels with 570, which is a mean of 190, and adds 1
                // when it is below. Yellow gives 255 + 255 + 0 = 510 and counts as dark; white
                // gives 765 and does not.
                dark += qRed(p) + qGreen(p) + qBlue(p) < 3 * 190;
            }
        return dark;
    };
    // One variant of the label: in every node whose code matches, the named JSON member is set to
    // the colour. The flag says whether a single grey channel is expected.
    struct Case {
        const char *name;
        const char *code;
        const char *member;
        QRgb colour;
        bool grey;
    };
    // "as made" has to stay first, because its dark dots become the measure for all the others.
    const Case cases[] = {
        {"as made", "text", "text_color", 0xFF000000, true},
        {"grey text", "text", "text_color", 0xFF808080, true},
        {"yellow text", "text", "text_color", 0xFFFFFF00, false},
        {"red text", "text", "text_color", 0xFFFF0000, false},
        {"yellow behind the text", "text", "background_color", 0xFFFFFF00, false},
        {"a blue code", "barcode", "color", 0xFF0000FF, false},
        {"a yellow ground under the code", "barcode", "background_color", 0xFFFFFF00, false},
    };
    // Dark dots per band of the first case; 0 means not measured yet.
    int asMade[2] = {0, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json document = road;
        for (Json &node : document["templates"])
            if (node["code"] == c.code) {
                // Text nodes get the colour under both "text_color" and "color", so the two
                // members never disagree.
                node[c.member] = c.colour;
                if (std::string(c.member) == "text_color")
                    node["color"] = c.colour;
            }
        const LabelDocumentRead read = LabelTemplateStorage::read(document);
        ASSERT_TRUE(read);
        const QImage drawn = MivoraJson::toBitmapOfOwnDocumentAt(read.storage, 12, dots).result().image;
        ASSERT_EQ(drawn.size(), dots);
        // Must hold in both directions: equal channels throughout give the grey format, and one
        // coloured member is enough to prevent it.
        EXPECT_EQ(drawn.format() == QImage::Format_Grayscale8, c.grey);
        const int dark[2] = {darkDots(drawn, 0, kCodesFrom), darkDots(drawn, kCodesFrom, dots.height())};
        // Band 0 is the name and band 1 the codes. Only a lower limit is checked, above 80% of the
        // first count: with 1000 dots as made, a variant needs more than 800. A coloured ground
        // may add dark dots freely.
        for (int band = 0; band < 2; ++band) {
            if (asMade[band] == 0)
                asMade[band] = dark[band];
            // Every variant prints the dark dots of the label as made, bar some at the edges of lighter glyphs.
            EXPECT_GT(dark[band], asMade[band] * 4 / 5) << "band " << band << ": " << dark[band] << " against "
                                                        << asMade[band];
        }
    }
    EXPECT_GT(asMade[0], 0);
    EXPECT_GT(asMade[1], 0);
}

TEST(MivoraJson, LayersSplitRedFromEverythingElse)
{
    ColourBoxReader reader;
    const QImage red = render(MivoraJson::toImageBackgroundColor(threeColourLabel(), 12, DrawImageNodeKeepColor::red));
    // In the red layer only the red box keeps its colour; the other two turn into white paper.
    EXPECT_EQ(red.pixel(redAt), 0xFFFF0000);
    EXPECT_EQ(red.pixel(blackAt), 0xFFFFFFFF);
    EXPECT_EQ(red.pixel(blueAt), 0xFFFFFFFF);

    // A colour that is neither print colour goes to the black layer instead of vanishing from both.
    const QImage black = render(MivoraJson::toImageBackgroundColor(threeColourLabel(), 12, DrawImageNodeKeepColor::black));
    // Red is left out here, so no box shows up in both layers.
    EXPECT_EQ(black.pixel(redAt), 0xFFFFFFFF);
    EXPECT_EQ(black.pixel(blackAt), 0xFF000000);
    EXPECT_EQ(black.pixel(blueAt), 0xFF0000FF);
}

TEST(MivoraJson, BackgroundColourOnlyInTheEditorLook)
{
    ColourBoxReader reader;
    const Json grey = threeColourLabel(0xFFD3D3D3);
    // The print image ignores the background colour of the schema and stays white, while the
    // editor look below paints it.
    EXPECT_EQ(render(MivoraJson::toImageBackgroundColor(grey, 12)).pixel(479, 359), 0xFFFFFFFF);
    EXPECT_EQ(render(MivoraJson::toImageBackgroundImage(grey, 12, 0)).pixel(470, 350), 0xFFD3D3D3);
    // A transparent background colour means none.
    EXPECT_EQ(qAlpha(render(MivoraJson::toImageBackgroundImage(threeColourLabel(0x00FFFFFF), 12, 0)).pixel(470, 350)), 0);
}

TEST(MivoraJson, SerialIndexMovesFreshNodesOnly)
{
    ColourBoxReader reader;
    const LabelDocumentRead original = LabelTemplateStorage::read(threeColourLabel());
    ASSERT_TRUE(original);
    // Moving to index 5 has to work on new nodes. Were they shared with the original, the second
    // loop would find 5 there as well.
    const LabelDocumentRead moved = MivoraJson::jsonToStorage(original.storage, 5);
    ASSERT_TRUE(moved);
    // The cast relies on the registered reader, and on copy(), both producing ColourBoxNode
    // objects.
    for (const LabelNodePtr &node : moved.storage->labelNodes())
        EXPECT_EQ(std::static_pointer_cast<ColourBoxNode>(node)->shownSerialIndex, 5);
    for (const LabelNodePtr &node : original.storage->labelNodes())
        EXPECT_EQ(std::static_pointer_cast<ColourBoxNode>(node)->shownSerialIndex, 0);
}

TEST(MivoraJson, UnreadableDocumentGivesNoImageAndSaysWhy)
{
    const ColourBoxReader boxes;
    // A document asking for an image beyond any printer is refused before anything is allocated, its size
    // in pixels reckoned without wrapping round; a size that means nothing is refused as it is read.
    const struct {
        // In points, and one point is 4 pixels here: 6000 gives 24000, and the height of 30 gives
        // 120. 3e12 gives 12000000000000, far beyond a 32-bit int, so the message shows whether
        // the reckoning wrapped.
        double width;
        const char *failure;
    } cases[] = {
        {6000.0, "it would be 24000 x 120 pixels"},
        {3e12, "it would be 12000000000000 x 120 pixels"},
        {0.0, "it would be 0 x 120 pixels"},
        {-120.0, "schema size.width -120 is refused"},
    };
    for (const auto &c : cases) {
        Json huge = threeColourLabel();
        huge["schema"]["size"] = Json{{"width", c.width}, {"height", 30.0}};
        const InfiniteDrawImageResult refused = MivoraJson::toImageBackgroundColor(huge, 12).result();
        EXPECT_FALSE(refused.pngBytes) << c.width;
        // Exactly one failure is required, which also makes reading failures[0] below valid.
        ASSERT_EQ(refused.failures.size(), 1) << c.width;
        EXPECT_TRUE(refused.failures[0].contains(QLatin1String(c.failure))) << refused.failures[0].toStdString();
    }
    const LabelDocumentRead negative = LabelTemplateStorage::read(Json::parse(
        R"({"schema":{"size":{"width":-5.0,"height":40.5},"scale":0.0,"title":"kept"},"templates":[]})"));
    ASSERT_TRUE(negative);
    // Only the refused values are replaced: the width of -5 becomes 100 and the scale of 0 becomes
    // 1, while the height and the title are kept. Each replacement leaves one entry in refused,
    // two in all.
    EXPECT_EQ(negative.storage->schema().size, QSizeF(100, 40.5));
    EXPECT_EQ(negative.storage->schema().scale, 1.0);
    EXPECT_EQ(negative.storage->schema().title, "kept");
    EXPECT_EQ(negative.refused.size(), 2) << negative.refused.join('|').toStdString();

    // Text that is not JSON goes in as bytes; the parse error comes back as a failure entry and
    // does not escape as an exception.
    const InfiniteDrawImageResult result = MivoraJson::toImageBackgroundColor(QByteArray("{not json"), 8).result();
    EXPECT_FALSE(result.pngBytes);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_FALSE(result.failures.first().isEmpty());
}

TEST(MivoraJson, EachLayerHoldsOnlyItsColour)
{
    QFile file(QStringLiteral(VEVUZEVIDO_FIXTURES "/two_colour_label.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    // Counts the pixels that are not white paper. At the first one of a wrong colour it reports
    // the place and returns -1, so one bad layer gives a short report and still fails the count
    // below.
    const auto inked = [](const QImage &image, const std::function<bool(QRgb)> &belongs) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel == 0xFFFFFFFF)
                    continue;
                EXPECT_TRUE(belongs(pixel)) << x << "," << y << " " << std::hex << pixel;
                if (!belongs(pixel))
                    return -1;
                ++count;
            }
        return count;
    };
    // Edges blend with the white paper, so red shows as (255, g, g) and black as greys.
    const auto reddish = [](QRgb p) { return qRed(p) == 255 && qGreen(p) == qBlue(p) && qGreen(p) < 255; };
    // Black blended with white keeps its three channels equal; a red edge such as (255, 128, 128)
    // does not pass.
    const auto greyish = [](QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); };
    const QImage red = render(MivoraJson::toImageBackgroundColor(document, 12, DrawImageNodeKeepColor::red));
    const QImage black = render(MivoraJson::toImageBackgroundColor(document, 12, DrawImageNodeKeepColor::black));
    ASSERT_EQ(red.size(), QSize(480, 360));
    // An empty layer would pass the colour check, as it has no pixel to reject. Asking for over
    // 1000 of the 172800 pixels proves that something was drawn.
    EXPECT_GT(inked(red, reddish), 1000);
    EXPECT_GT(inked(black, greyish), 1000);
}
