/*
 * Checks what the editor's adapters hand out when a new barcode, QR code, text, date/time or
 * serial element is placed on a label: its default size, text, name, key and position. The tests
 * build a controller for a label size, obtain a node from the adapter of its kind and compare the
 * node's fields. Codes are also rendered to PNG and read back with ZXing, and texts are laid out
 * and checked for legal line breaks. Nodes arrive through futures, and a text layout is read after
 * the node's init has finished.
 */
#include "canvas/infinite_draw_image.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/entity/mv_date_time_adapter.h"
#include "label_document/entity/mv_node_helpers.h"
#include "vevuzevido/entity/mv_serialdapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "ostrel/label_utils.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_text_layout.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTextBoundaryFinder>

#include "support/zxing_read.h"

#include <nlohmann/json.hpp>

// An English editor for a label of the given size in millimetres (3 points per millimetre).
class EditorNodeAdaptersTest : public ::testing::Test {
protected:
    // The locale is fixed because the tests compare default names such as "Barcode" and "Time" as
    // literal text.
    static std::unique_ptr<MivoraController> editor(QSizeF mm)
    {
        MivoraControllerArgs args;
        args.size = mm;
        args.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        auto controller = std::make_unique<MivoraController>(args);
        // This deferrer drops the callbacks it is given, so work the controller puts off through
        // it does not run during or after a test.
        controller->setDeferrer([](int, std::function<void()>) {});
        return controller;
    }

    // Takes the adapter registered for the code, waits for its node and casts that to the type the
    // test wants. The result is null when there is no adapter or the node has another type, so
    // test it before use. ASSERT macros need a function returning void, hence EXPECT with an
    // explicit return here.
    template <class T>
    static std::shared_ptr<T> create(MivoraController &controller, NodeCode code, QPointF at = {6, 7})
    {
        const auto adapter = controller.adapterOfCode(code);
        EXPECT_TRUE(adapter) << enumName(code).toStdString();
        if (!adapter)
            return nullptr;
        const auto node = std::dynamic_pointer_cast<T>(adapter->createNode(controller, {code}, at, QStringLiteral("k")).result());
        EXPECT_TRUE(node) << enumName(code).toStdString();
        return node;
    }

    // The label rendered to PNG by the off-screen rasteriser, decoded again.
    static std::string decodedPng(MivoraController &controller, const NodePtr &node, double pixelRatio)
    {
        const auto png = InfiniteDrawImage::toImage(QColor(Qt::white), true, std::nullopt, false, {node}, 0,
                                                    pixelRatio, 0, controller.canvasSize)
                             .result()
                             .pngBytes;
        // The two failure strings differ so that a failed comparison tells whether rendering gave
        // no image or ZXing found no code in it.
        if (!png)
            return "<no png>";
        // The reader is told to expect one luminance byte per pixel, which Grayscale8 provides.
        // QImage pads its rows, so the stride is passed along with the width. The reader looks
        // straight into the image's memory, so the image has to outlive the call.
        const QImage gray = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_Grayscale8);
        const auto result = ZXing::ReadBarcode(
            {gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine())});
        return result.isValid() ? result.text() : std::string("<none>");
    }
};

TEST_F(EditorNodeAdaptersTest, NewBarcodesAreSizedToTheLabel)
{
    // The expected width is a third of the label's width in points, the height 0.4 of that width,
    // and the text height a quarter of the height, held between 3 and 300. For 55 mm that is 165 /
    // 3 = 55, then 22, then 5.5.
    const struct {
        QSizeF mm;
        QSizeF size;
        double textHeight;
    } cases[] = {
        {{15, 30}, {20, 8}, 3},       // 45 points wide: the minimum width, text height clamped from 2
        {{40, 30}, {40, 16}, 4},      // a third of 120 points
        {{55, 30}, {55, 22}, 5.5},    // text height to one decimal
        {{4000, 30}, {4000, 1600}, 300}, // text height clamped from 400
    };
    for (const auto &c : cases) {
        auto controller = editor(c.mm);
        const auto node = create<MvBarcodeNode>(*controller, NodeCode::barcode);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->bundleSize(), c.size) << c.mm.width();
        EXPECT_DOUBLE_EQ(node->fontHeight, c.textHeight) << c.mm.width();
        EXPECT_EQ(node->content, "12345678");
        EXPECT_EQ(node->lvType.type, LvBarcodeSymbology::Code128);
        EXPECT_EQ(node->lvType.name, "CODE128");
        EXPECT_EQ(node->lvType.maxLength, 80);
        EXPECT_EQ(node->backgroundColor.alpha(), 0); // transparent, unlike a stored record without one
        EXPECT_EQ(node->key, "k");
        EXPECT_EQ(node->offset(), QPointF(6, 7));
        EXPECT_EQ(node->label, "Barcode");
    }
}

TEST_F(EditorNodeAdaptersTest, NewQrCodesFitAQuarterOfTheLabel)
{
    // The side is a quarter of the label's shorter side in points: 40 x 30 mm is 120 x 90 points,
    // and 90 / 4 = 22.5. The last case has its short side across, 900 / 4 = 225, so a rule based
    // on height alone would fail.
    const struct {
        QSizeF mm;
        double side;
    } cases[] = {{{40, 30}, 22.5}, {{400, 400}, 300}, {{300, 1000}, 225}};
    for (const auto &c : cases) {
        auto controller = editor(c.mm);
        const auto node = create<MvBarcodeNode>(*controller, NodeCode::qrcode);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->bundleSize(), QSizeF(c.side, c.side)) << c.mm.width();
        EXPECT_EQ(node->fontHeight, 20);
        EXPECT_EQ(node->lvType.type, LvBarcodeSymbology::QrCode);
        EXPECT_EQ(node->lvType.name, "QR-CODE");
        EXPECT_EQ(node->code(), NodeCode::qrcode);
        EXPECT_EQ(node->label, "QR code");
    }
    // One adapter class serves both kinds, so each instance has to offer the symbologies of its
    // own kind.
    auto controller = editor({40, 30});
    EXPECT_EQ(std::dynamic_pointer_cast<MvBarcodeAdapter>(controller->adapterOfCode(NodeCode::barcode))->barcodeTypes(),
              LvBarcodeType::defBarcodeTypes());
    EXPECT_EQ(std::dynamic_pointer_cast<MvBarcodeAdapter>(controller->adapterOfCode(NodeCode::qrcode))->barcodeTypes(),
              LvBarcodeType::defQrcodeTypes());
}

TEST_F(EditorNodeAdaptersTest, NewCodesRenderToPngsThatDecodeBack)
{
    for (const NodeCode code : {NodeCode::barcode, NodeCode::qrcode}) {
        // The 15 mm label gives the smallest new barcode, 20 points wide, where the bars are
        // tightest; the 60 mm one gives a barcode of 60 points.
        for (const QSizeF mm : {QSizeF(15, 30), QSizeF(60, 40)}) {
            auto controller = editor(mm);
            const auto node = create<MvBarcodeNode>(*controller, code);
            ASSERT_TRUE(node);
            EXPECT_EQ(decodedPng(*controller, node, 12), "12345678") << enumName(code).toStdString() << mm.width();
        }
    }
}

TEST_F(EditorNodeAdaptersTest, NewDateTimeAndSerialNodesTakeTheLabelDefaults)
{
    auto controller = editor({50, 40});
    // A second of slack keeps this lower bound below the node's time even if that time is held
    // with less precision than the clock reading.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const auto date = create<MvDateTimeNode>(*controller, NodeCode::datetime);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->fontSize, 4);
    EXPECT_EQ(date->textStyleHeight, 0.1);
    EXPECT_EQ(date->getDateFormat(), "yyyy-MM-dd");
    EXPECT_EQ(date->getTimeFormat(), "HH:mm:ss");
    EXPECT_EQ(date->getDateType(), DateType::regular);
    EXPECT_EQ(date->getOffsetTime(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_GE(date->dateTime(), before);
    EXPECT_NE(date->key, "k"); // the date/time adapter ignores the key
    EXPECT_EQ(date->label, "Time");
    // Once the first node is on the label its name is taken, so the next date element is numbered
    // "Time1". Without this step both would be called "Time".
    controller->add(date, false);
    EXPECT_EQ(create<MvDateTimeNode>(*controller, NodeCode::datetime)->label, "Time1");

    const auto serial = create<MvSerialNode>(*controller, NodeCode::serialNumber);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->getSerial(), "0000");
    EXPECT_EQ(serial->serialIndex(), 0);
    EXPECT_EQ(serial->getSerialTypeWrapper().type, LvSerialNumberType::radix_10);
    EXPECT_EQ(serial->fontSize, 4);
    EXPECT_EQ(serial->textStyleHeight, 0.1);
    EXPECT_EQ(serial->label, "Sequence");
    // The width is the same as above and the height alone grows, which takes the font size from 4
    // to 300. The temporary controller lives until the end of the full expression, so it is still
    // there while the node is made and read.
    EXPECT_EQ(create<MvDateTimeNode>(*editor({50, 3500}), NodeCode::datetime)->fontSize, 300);
}

TEST_F(EditorNodeAdaptersTest, AddedNodeIsTheOnlySelectedAndEditedOne)
{
    auto controller = editor({40, 30});
    const auto adapter = std::dynamic_pointer_cast<MvBarcodeAdapter>(controller->adapterOfCode(NodeCode::barcode));
    ASSERT_TRUE(adapter);
    // Unlike createNode, which the other tests use and follow with an explicit add, addNode also
    // selects the node and makes it the one the adapter edits.
    const LabelNodePtr node = adapter->addNode(*controller, {NodeCode::barcode}).result();
    ASSERT_TRUE(node);
    EXPECT_EQ(controller->selectionLength(), 1);
    EXPECT_TRUE(controller->isSelected(node->key));
    ASSERT_TRUE(adapter->nodes());
    ASSERT_EQ(adapter->nodes()->size(), 1);
    EXPECT_EQ(adapter->nodes()->front(), node);
}

TEST_F(EditorNodeAdaptersTest, DocumentsReadTheseKindsAndCopiesAreNamedInTheEditor)
{
    auto controller = editor({40, 30});
    for (const NodeCode code : {NodeCode::barcode, NodeCode::qrcode, NodeCode::datetime, NodeCode::serialNumber}) {
        const LabelNodePtr node = controller->adapterOfCode(code)->createNode(*controller, {code}, {3, 4}, {}).result();
        // Comparing the dumps of both nodes covers every exported field at once, so a field that
        // is written but not read back shows up here.
        const LabelNodePtr read = MvNodeHelpers::fromJson(node->toJson());
        EXPECT_EQ(read->code(), code);
        EXPECT_EQ(read->toJson().dump(), node->toJson().dump()) << enumName(code).toStdString();

        controller->add(node, false);
        // Given the controller, the copy derives its name from the source's label. From (3, 4) it
        // lands at (13, 14), so it does not cover the source.
        const LabelNodePtr twin = node->copy({.key = QStringLiteral("twin"), .controller = controller.get()});
        EXPECT_EQ(twin->label, *node->label + "-Copy") << enumName(code).toStdString();
        EXPECT_EQ(twin->offset(), node->offset() + QPointF(10, 10)); // the source's place is taken
    }
}

// A new date element's box holds its default date and time on one line, whatever the label's size.
TEST_F(EditorNodeAdaptersTest, NewDatesHoldTheirDefaultTextOnOneLine)
{
    for (const QSizeF mm : {QSizeF(20, 10), QSizeF(50, 30), QSizeF(100, 80)}) {
        auto controller = editor(mm);
        const auto node = create<MvDateTimeNode>(*controller, NodeCode::datetime);
        ASSERT_TRUE(node);
        // The text is measured with the node's own font size and the default family. A box at
        // least that wide has no need to wrap the text.
        LvTextStyle style;
        style.fontSize = node->fontSize;
        style.family = QString::fromLatin1(LvFontFamily::defaultFamilyAsset);
        ASSERT_TRUE(node->size);
        EXPECT_GE(node->size->width(), LabelUtils::getTextSize(style, node->text()).width()) << mm.width();
        // The width check cannot rule out a line break inside the text itself, so that is tested
        // separately.
        EXPECT_FALSE(node->text().contains(u'\n'));
    }
}

// New text, date and serial elements in languages whose default texts are long words (Russian) or have no
// spaces (Japanese): where their lines break, they break where the language allows a break, both at the
// box they are made with and at the narrowest box they can be given; a date and a serial take one line.
TEST_F(EditorNodeAdaptersTest, DefaultTextsBreakOnlyWhereTheLanguageAllows)
{
    // Returns an empty string when the layout is fine, otherwise one entry per bad break with a
    // bar at the spot: a line starting at index 2 of "long" gives "lo|ng". The finder runs over
    // the layout's own text, so line.start is a valid index for both.
    const auto breaksOnlyAtOpportunities = [](const LvTextLayout &layout) {
        QStringList wrong;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, layout.text());
        // The first line is skipped because it starts the text and follows no break.
        for (const LvTextLayout::Line &line : layout.lines().mid(1)) {
            finder.setPosition(line.start);
            if (!finder.isAtBoundary())
                wrong << layout.text().left(line.start) + u'|' + layout.text().mid(line.start);
        }
        return wrong.join(u'\n').toStdString();
    };
    for (const char *code : {"ru_RU", "ja_JP"}) {
        for (const QSizeF mm : {QSizeF(15, 10), QSizeF(50, 30)}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(int(mm.width())) + " mm");
            MivoraControllerArgs args;
            args.size = mm;
            args.locale = QLocale(QString::fromLatin1(code));
            // Built here and not by editor(), which fixes the locale to English.
            MivoraController controller(args);
            controller.setDeferrer([](int, std::function<void()>) {});
            for (const NodeCode kind : {NodeCode::text, NodeCode::datetime, NodeCode::serialNumber}) {
                SCOPED_TRACE(enumName(kind).toStdString());
                // LvTextNode works as the common type for the three kinds, as the layout checks
                // need nothing more specific.
                const auto node = create<LvTextNode>(controller, kind);
                ASSERT_TRUE(node);
                controller.add(node, false);
                // The layout is read only after init has finished; the same wait is repeated below
                // once the size has changed.
                node->init().waitForFinished();
                ASSERT_TRUE(node->textLayout);
                EXPECT_EQ(breaksOnlyAtOpportunities(*node->textLayout), "");
                if (kind != NodeCode::text) {
                    EXPECT_EQ(node->textLayout->lines().size(), 1) << node->text().toStdString();
                    continue;
                }
                // Narrowed as far as it goes, as a drag of its side would, and drawn.
                const double narrowest = node->minBundleSize().width();
                node->update({.size = QSizeF(narrowest, node->boxSize().height())});
                node->init().waitForFinished();
                // The canvas is left unfilled because the layout is examined afterwards, not the
                // pixels.
                QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&canvas);
                node->paint(painter, node->boxSize());
                // The text has to wrap at this width, otherwise the break check after it would
                // pass with nothing to look at.
                EXPECT_GT(node->textLayout->lines().size(), 1);
                EXPECT_EQ(breaksOnlyAtOpportunities(*node->textLayout), "");
            }
        }
    }
}
