// The editor's pictures come from the compiled-in resources; a name without a picture gets the loader's one
// placeholder and is logged, so a wrong name in a view shows up here rather than as a blank button.
#include "doc_test_node.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_image_asset.h"
#include "vevuzevido/views/label_canvas_mous_right_items.h"
#include "vevuzevido/views/variable/variable_list_item.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>

namespace mv_image_asset_test {

// The loader's reports of missing pictures while it lives.
class MissingPictures {
public:
    MissingPictures()
    {
        reports().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.startsWith(QLatin1String("no picture named")))
                reports().append(text);
        });
    }
    ~MissingPictures() { qInstallMessageHandler(previous_); }
    static QStringList &reports()
    {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler previous_;
};

// How many pixels are drawn (alpha over half), and their mean colour with the alpha taken out.
std::pair<int, QRgb> inked(const QImage &image)
{
    int drawn = 0;
    long red = 0, green = 0, blue = 0;
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb pixel = plain.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            ++drawn;
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    if (drawn == 0)
        return {0, 0};
    return {drawn, qRgb(int(red / drawn), int(green / drawn), int(blue / drawn))};
}

bool near(QRgb a, QRgb b)
{
    constexpr int kTolerance = 24;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance
           && std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

std::shared_ptr<DocTestNode> node(const QString &key)
{
    LabelNodeArgs args;
    args.key = key;
    return std::make_shared<DocTestNode>(NodeCode::text, QSizeF(40, 20), args, QStringLiteral("x"));
}

TEST(MvImageAssetTest, EveryCompiledInPictureDrawsSomething)
{
    MissingPictures missing;
    int pictures = 0;
    QDirIterator files(QStringLiteral(":/packages/") + QLatin1String(MvImageAsset::package) + u'/'
                           + QLatin1String(MvImageAsset::folder),
                       QDir::Files);
    while (files.hasNext()) {
        const QString name = QFileInfo(files.next()).fileName();
        const QImage image = MvImageAsset::load(name, 24, 24);
        EXPECT_GT(inked(image).first, 0) << name.toStdString();
        ++pictures;
    }
    EXPECT_GT(pictures, 80);
    EXPECT_TRUE(missing.reports().isEmpty()) << missing.reports().join('\n').toStdString();
}

TEST(MvImageAssetTest, NamesFindTheirDrawingAtTheAskedSizeAndColour)
{
    MissingPictures missing;
    const struct {
        const char *name;
        QSize asked;
        QColor tint;
        QSize size;
        QRgb colour; // the mean colour of the drawing
    } cases[] = {
        {"menu_copy.png", {16, 16}, {}, {16, 16}, 0xFF202020},
        {"menu_paste_dis.png", {16, 16}, {}, {16, 16}, 0xFFD4D4D4},
        {"ic_font_bold_selected", {20, 20}, {}, {20, 20}, 0xFF3370FF},
        {"ic_var_up_dis.png", {16, 16}, {}, {16, 16}, 0xFFD8D8D8},
        {"ic_next_s.png", {24, 24}, {}, {24, 24}, 0xFF3370FF},
        // A wide picture fitted into a square keeps its proportions.
        {"line_type_1", {48, 48}, {}, {48, 16}, 0xFF484A4D},
        {"line_type_0", {48, 16}, QColor(0xFFBBBBBB), {48, 16}, 0xFFBBBBBB},
        {"ic_toggle_left.png", {16, 16}, QColor(Qt::red), {16, 16}, 0xFFFF0000},
        // Only a width: the height follows.
        {"ic_pre_n.png", {12, 0}, {}, {12, 12}, 0xFF999999},
    };
    for (const auto &c : cases) {
        const QImage image = MvImageAsset::load(QString::fromLatin1(c.name), c.asked.width(), c.asked.height(), c.tint);
        EXPECT_EQ(image.size(), c.size) << c.name;
        const auto [drawn, mean] = inked(image);
        EXPECT_GT(drawn, 0) << c.name;
        EXPECT_TRUE(near(mean, c.colour)) << c.name << ": " << std::hex << mean;
    }
    EXPECT_TRUE(missing.reports().isEmpty()) << missing.reports().join('\n').toStdString();
}

TEST(MvImageAssetTest, AMissingPictureIsOnePlaceholderLoggedOnce)
{
    MissingPictures missing;
    const QImage first = MvImageAsset::load(QStringLiteral("no_such_picture_anywhere"), 20, 12);
    const QImage again = MvImageAsset::load(QStringLiteral("no_such_picture_anywhere"), 20, 12);
    EXPECT_EQ(first.size(), QSize(12, 12));
    EXPECT_GT(inked(first).first, 0);
    EXPECT_EQ(first, again);
    ASSERT_EQ(missing.reports().size(), 1);
    EXPECT_TRUE(missing.reports().first().contains("no_such_picture_anywhere"));
}

TEST(MvImageAssetTest, TheCanvasMenusAndVariableRowsNameOnlyCompiledInPictures)
{
    MissingPictures missing;
    // Nothing on the label: every item that needs a node shows its disabled picture.
    MivoraController empty;
    LabelCanvasMousRightItems::generalMenuItems(empty);
    LabelCanvasMousRightItems::hasSelectionNodeItems(empty);
    LabelCanvasMousRightItems::alignItems(empty);
    LabelCanvasMousRightItems::layerItems(empty);

    // Three nodes, copied and selected, the last one locked: the enabled pictures and the unlock one.
    MivoraControllerArgs args;
    args.nodes = {node("a"), node("b"), node("c")};
    MivoraController full(args);
    full.copy(full.nodes);
    full.selectAll();
    full.nodes.last()->lock = true;
    LabelCanvasMousRightItems::generalMenuItems(full);
    LabelCanvasMousRightItems::hasSelectionNodeItems(full);
    LabelCanvasMousRightItems::alignItems(full);
    // The middle node alone can move both ways.
    full.deselectAll();
    full.select(QStringLiteral("b"));
    LabelCanvasMousRightItems::layerItems(full);

    VariableListItem first(0, 2, std::make_shared<LvVariableLink>(QStringLiteral("v1")), {});
    VariableListItem last(1, 2, std::make_shared<LvVariableLink>(QStringLiteral("v2")), {});
    EXPECT_TRUE(missing.reports().isEmpty()) << missing.reports().join('\n').toStdString();
}

} // namespace mv_image_asset_test
