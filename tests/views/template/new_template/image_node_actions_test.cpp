// The image element's actions in an editor tab: a new image from a file, the print effect and its value,
// replacing, cropping, the one-click cut-out and adding the picture to the user's materials.
#include "material_fixture.h"

#include "app/generated/app_translation.h"
#include "ostrel/lv_image.h"
#include "print/pdf_image_util.h"
#include "support/future_threads.h"
#include "label_document/nodes/mv_image_node.h"
#include "views/template/new_template/node_delegate.h"

namespace {

// Drives a NodeDelegate against a real editor tab and checks what each image action leaves on the
// node, in the undo history and on the server. SetUp opens a label and keeps raw pointers to the
// tab's delegate and canvas controller. A test sets what the scripted picker, crop editor or
// server answers, usually puts a node down with place(), starts an action and waits for it before
// comparing. The shared measures are look() for the node's state, undoSteps() for the history and
// notified for change signals, so an action without effect can be told from one that worked.
class ImageNodeActions : public MaterialFixture {
protected:
    void SetUp() override
    {
        // The base must come first: it starts the local server, installs the scripted picker and
        // marks the catalogues as loaded, which loadData() below then finds in place.
        MaterialFixture::SetUp();
        TemplateBean label;
        label.title = QStringLiteral("Photo");
        label.width = 60;
        label.height = 40;
        NewTemplatePage &page = open(label);
        // Both pointers are borrowed from the page, so they hold only until the base fixture's
        // TearDown clears the pages.
        delegate = page.state().nodeDelegate.get();
        controller = &page.state().controller();
        waitFor(delegate->loadData());
    }

    // An image node on the label showing the picture, with its black-and-white effect at 201.
    std::shared_ptr<MvImageNode> place(const QByteArray &picture, QSizeF size = {60, 30})
    {
        ImageNodeArgs image;
        image.content = base64(picture);
        // The effect picture is made with the same 201 that the tests take as the node's value, so
        // a release at 201 has nothing to change. A picture that cannot be thresholded gives an
        // empty effect.
        image.effectContent = base64(PdfImageUtil::threshold(picture, 201).value_or(QByteArray()));
        auto node = std::make_shared<MvImageNode>(image, size, LabelNodeArgs{});
        controller->add(node);
        // Placing the node gets its own history step, so steps counted after place() belong to the
        // action under test.
        controller->addChangeStack();
        notified = 0;
        // Listeners are attached after the node is added and its step recorded, so placing it does
        // not count. Node and canvas signals share one counter, which makes zero mean that neither
        // reported a change.
        node->addListener([this] { ++notified; });
        QObject::connect(controller, &InfiniteCanvasController::changed, controller, [this] { ++notified; });
        return node;
    }
    // What the node shows and keeps, to tell whether an action changed anything.
    static QStringList look(const MvImageNode &node)
    {
        // An absent optional reads as "-", which is not in the standard base64 alphabet, so it
        // cannot be confused with a real or an empty text.
        return {QString::fromLatin1(node.content),
                QString::fromLatin1(node.clipContent().value_or("-")),
                QString::fromLatin1(node.effectContent().value_or("-")),
                QString::number(node.effectValue),
                QString::number(int(node.effectType)),
                node.isRemoveWhite ? "white removed" : "white kept",
                node.materialLink.value_or("-"),
                QStringLiteral("%1x%2").arg(node.realSize().width()).arg(node.realSize().height())};
    }
    static QByteArray base64(const QByteArray &bytes) { return bytes.toBase64(); }
    static QByteArray bytesOf(const std::optional<QByteArray> &base64)
    {
        // Absent and undecodable text both become empty bytes. Comparing those with an optional
        // from PdfImageUtil still fails when that optional is empty, so two failures do not pass
        // as a match.
        return base64 ? LvImage::decodeBase64(*base64).value_or(QByteArray()) : QByteArray();
    }
    // Bytes that are no picture load as a null image, whose size is 0 by 0.
    static QSize sizeOf(const std::optional<QByteArray> &base64) { return QImage::fromData(bytesOf(base64)).size(); }
    // A photo's worth of noise, which no codec shrinks.
    static QByteArray noise(quint32 seed)
    {
        QImage image(200, 200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            // The seed runs on from pixel to pixel and wraps at 32 bits, so one seed gives the
            // same picture on each call and another seed a different one.
            for (int x = 0; x < image.width(); ++x)
                line[x] = (seed = seed * 1664525u + 1013904223u);
        }
        return PdfImageUtil::covertImage(image);
    }
    size_t undoSteps() const { return controller->nodesStack.undoCount(); }
    // The void actions finish later. Without this wait a check could read the node before the
    // action has touched it.
    void finish() { waitFor(delegate->lastImageAction()); }

    NodeDelegate *delegate = nullptr;
    MivoraController *controller = nullptr;
    int notified = 0;
};

TEST_F(ImageNodeActions, APickedPictureBecomesAPendingImageFittedIntoHalfTheLabel)
{
    // A label of 60 by 40 gives a canvas of 180 by 120, three units to one. The node sizes below
    // depend on this, hence the assert.
    ASSERT_EQ(controller->canvasSize, QSizeF(180, 120));
    picked = ramp(400, 200);
    const std::optional<WillNewNodeInfo> info =
        waitForResult(delegate->onPressedNewNodeBar(NodeCode::image, *controller));
    ASSERT_TRUE(info && info->image);
    EXPECT_EQ(info->code, NodeCode::image);
    const WillNewImage &image = *info->image;
    // Both sizes in this test fit a square of 60, half the canvas height: 400 by 200 shrinks to 60
    // by 30, and 10 by 40 grows by 1.5 to 15 by 60.
    EXPECT_EQ(image.nodeSize, QSizeF(60, 30));
    EXPECT_EQ(image.nodeImageType, NodeImageType::binary);
    EXPECT_EQ(image.imageData, QString::fromLatin1(base64(*picked)));
    EXPECT_EQ(image.effectType, NodeImageEffectType::blackAndWhite);
    EXPECT_EQ(image.effectValue, 201);
    EXPECT_EQ(image.fileName, "picked.png");
    // The scripted picker writes the bytes to picked.png in a temporary folder, so name and path
    // come from a real file.
    EXPECT_TRUE(image.filePath.endsWith("/picked.png"));
    ASSERT_TRUE(image.processedImageData);
    EXPECT_EQ(bytesOf(image.processedImageData->toLatin1()), PdfImageUtil::threshold(*picked, 201));

    // A small picture is enlarged to the box as well.
    picked = ramp(10, 40);
    EXPECT_EQ(waitForResult(delegate->onPressedNewNodeBar(NodeCode::image, *controller))->image->nodeSize,
              QSizeF(15, 60));
    // Other kinds of node, and a cancelled picker, prepare nothing; a file that is no picture is refused.
    EXPECT_FALSE(waitForResult(delegate->onPressedNewNodeBar(NodeCode::text, *controller)).has_value());
    picked.reset();
    EXPECT_FALSE(waitForResult(delegate->onPressedNewNodeBar(NodeCode::image, *controller)).has_value());
    // Checked before the bad file is tried, to show that cancelling is silent. The toast expected
    // below then belongs to the refused file alone.
    EXPECT_TRUE(toasts.isEmpty());
    picked = QByteArray("plain text");
    EXPECT_FALSE(waitForResult(delegate->onPressedNewNodeBar(NodeCode::image, *controller)).has_value());
    EXPECT_EQ(toasts, QStringList({en("failure_image_deal")}));
}

TEST_F(ImageNodeActions, TheEffectValueChangesOnlyOnReleaseAtAnotherValue)
{
    const QByteArray picture = ramp(100, 50);
    const auto node = place(picture);
    const QStringList before = look(*node);
    const size_t steps = undoSteps();
    struct Move {
        bool released;
        double value;
    };
    // The first two moves are a drag still under way, at values other than 201. The third is a
    // release, but at the value the node already has.
    for (const Move move : {Move{false, 120}, Move{false, 60}, Move{true, 201}}) {
        delegate->imageEffectValueChange(*controller, *node, move.released, move.value);
        finish();
        EXPECT_EQ(look(*node), before) << move.released << " " << move.value;
    }
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(undoSteps(), steps);

    // White removal belongs to the old effect picture. The new one is thresholded from the picture
    // again, so the flag has to drop with it.
    node->isRemoveWhite = true;
    delegate->imageEffectValueChange(*controller, *node, true, 120);
    finish();
    EXPECT_EQ(node->effectValue, 120);
    EXPECT_EQ(bytesOf(node->effectContent()), PdfImageUtil::threshold(picture, 120));
    EXPECT_FALSE(node->isRemoveWhite);
    EXPECT_GT(notified, 0);
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(ImageNodeActions, ATypeChangeAfterACutoutWorksFromTheCroppedPictureAndKeepsWhite)
{
    const auto node = place(ramp(100, 50));
    // The crop is 40 by 20 and the loaded picture 100 by 50, so the size of a result tells which
    // of the two it was made from.
    const QByteArray cropped = ramp(40, 20);
    node->setClipContent(base64(cropped));
    // The cut-out works on the effect picture, so it must match the crop before the action starts.
    node->setEffectContent(base64(PdfImageUtil::threshold(cropped, 201).value_or(QByteArray())));
    node->materialLink = QStringLiteral("https://cdn.example/m.png");
    const size_t steps = undoSteps();

    delegate->imageOneClickCutout(*controller, *node);
    finish();
    EXPECT_TRUE(node->isRemoveWhite);
    EXPECT_FALSE(node->materialLink.has_value());
    const QImage cutout = QImage::fromData(bytesOf(node->effectContent()));
    ASSERT_EQ(cutout.size(), QSize(40, 20)) << "cut from the effect picture of the cropped one";
    // In a ramp 40 wide, column 39 has grey 39 * 255 / 39 = 255. It is white in the effect picture
    // too, so the cut-out must leave it almost transparent.
    EXPECT_LT(qAlpha(cutout.pixel(39, 10)), 16);
    EXPECT_EQ(undoSteps(), steps + 1);

    // The new type is put on the node first, since the call takes no type of its own.
    node->effectType = NodeImageEffectType::jitter;
    EXPECT_TRUE(waitForResult(delegate->imageEffectTypeChange(*controller, *node)));
    EXPECT_FALSE(node->isRemoveWhite);
    EXPECT_EQ(bytesOf(node->effectContent()), PdfImageUtil::atkinson(cropped));
    EXPECT_EQ(undoSteps(), steps + 2);

    // Without a crop the loaded picture is used.
    node->setClipContent(std::nullopt);
    node->effectType = NodeImageEffectType::blackAndWhite;
    EXPECT_TRUE(waitForResult(delegate->imageEffectTypeChange(*controller, *node)));
    EXPECT_EQ(sizeOf(node->effectContent()), QSize(100, 50));

    // A type without a picture of its own yields nothing and changes nothing.
    const QStringList before = look(*node);
    const int notices = notified;
    node->effectType = NodeImageEffectType::original;
    EXPECT_FALSE(waitForResult(delegate->imageEffectTypeChange(*controller, *node)));
    // look() includes the effect type, so it is set back before comparing. Any difference left
    // would come from the action.
    node->effectType = NodeImageEffectType::blackAndWhite;
    EXPECT_EQ(look(*node), before);
    EXPECT_EQ(notified, notices);
}

// The dithered picture ends on the thread that asked for it, where the loading overlay and the node's update
// continue it: Qt 6.4 runs a continuation twice when it is attached while a worker finishes the future.
// A photo's text runs to megabytes: the undo history holds it once, however many steps show it, and an
// undo still brings back the picture and the place a step had.
TEST_F(ImageNodeActions, TheUndoHistoryHoldsAPictureOnceAndBringsItBack)
{
    const QByteArray first = base64(noise(7));
    const QByteArray second = base64(noise(8));
    // The pixels hold 200 * 200 * 3 = 120000 random bytes, about 160000 as base64. At over 128
    // KiB, one such text could not fit under the 32 KiB limit checked below.
    ASSERT_GT(first.size(), 128 * 1024);
    const auto node = place(noise(7));
    const QString key = node->key;
    // Looks the node up by key each time, so the checks do not depend on undo keeping the same
    // object. A node that is gone gives null.
    const auto shown = [&]() -> std::shared_ptr<MvImageNode> {
        for (const auto &candidate : controller->nodes)
            if (candidate->key == key)
                return std::dynamic_pointer_cast<MvImageNode>(candidate);
        return nullptr;
    };
    // Leaves steps at x = 10, 20 and 30 with the first picture. The swap below adds a fourth step,
    // still at 30.
    for (int step = 1; step <= 3; ++step) {
        node->setOffset(QPointF(10 * step, 5));
        controller->addChangeStack();
    }
    node->content = second;
    node->clearCacheImage();
    controller->addChangeStack();
    EXPECT_LT(controller->nodesStack.state().size(), 32 * 1024);

    // The first undo takes back only the swap, so the place stays at 30. The second goes to 20,
    // and two redos return to 30 with the second picture.
    controller->undo();
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->content, first);
    EXPECT_EQ(shown()->offset(), QPointF(30, 5));
    controller->undo();
    EXPECT_EQ(shown()->offset(), QPointF(20, 5));
    controller->redo();
    controller->redo();
    EXPECT_EQ(shown()->content, second);
    EXPECT_EQ(shown()->offset(), QPointF(30, 5));
}

// The history and the unsaved-change snapshot keep a photo's text as the very bytes its node holds, not a
// copy of their own: a photo's text runs to tens of megabytes.
TEST_F(ImageNodeActions, TheUndoHistoryKeepsThePicturesOwnText)
{
    const auto node = place(noise(7));
    ASSERT_GT(node->content.size(), 128 * 1024);
    node->setOffset(QPointF(10, 5));
    controller->addChangeStack();
    const LongTextDigests::Texts &texts = controller->historyTexts();
    // Finds the entry by equal bytes. That alone would also accept a copy, so the pointers are
    // compared afterwards.
    const auto held = std::find_if(texts.begin(), texts.end(),
                                   [&](const auto &entry) { return entry.second == node->content; });
    ASSERT_NE(held, texts.end());
    // QByteArray shares its buffer between copies until one is changed, so the same address shows
    // that the history holds no second buffer.
    EXPECT_EQ(held->second.constData(), node->content.constData());
    EXPECT_LT(controller->exportSnapshot().size(), 32 * 1024);
}

TEST_F(ImageNodeActions, TheDitheredPictureEndsOnTheThreadThatAskedForIt)
{
    // Set up before the work is asked for, so it is already in place when dealEffectImage runs.
    HeldPool held;
    const QByteArray picture = ramp(1600, 1200);
    const QFuture<std::optional<QByteArray>> dithered =
        NodeDelegate::dealEffectImage(picture, nullptr, NodeImageEffectType::jitter);
    EXPECT_EQ(endedOn(dithered, held), QThread::currentThread());
    EXPECT_EQ(dithered.result(), PdfImageUtil::atkinson(picture));
}

TEST_F(ImageNodeActions, ReplacingThePictureClearsCropAndMaterialLink)
{
    const auto node = place(ramp(100, 50));
    // Crop, link and white removal are all set beforehand, so finding them gone shows that the
    // replacement cleared them.
    node->setClipContent(base64(ramp(40, 20)));
    node->materialLink = QStringLiteral("https://cdn.example/m.png");
    node->isRemoveWhite = true;
    const size_t steps = undoSteps();

    picked = ramp(300, 300);
    delegate->imageReplaceDataSource(*controller, *node);
    finish();
    EXPECT_EQ(node->content, base64(*picked));
    EXPECT_FALSE(node->clipContent().has_value());
    EXPECT_FALSE(node->materialLink.has_value());
    EXPECT_FALSE(node->isRemoveWhite);
    EXPECT_TRUE(node->binaryPath && node->binaryPath->endsWith("/picked.png"));
    EXPECT_EQ(bytesOf(node->effectContent()), PdfImageUtil::threshold(*picked, 201));
    // The new picture is fitted into the node's old 60 by 30: a 300 by 300 square is limited by
    // the height and becomes 30 by 30.
    EXPECT_EQ(node->realSize(), QSizeF(30, 30));
    EXPECT_EQ(undoSteps(), steps + 1);

    // Nothing picked, a file that is no picture, or an effect that yields nothing: the node stays.
    struct Case {
        const char *name;
        std::optional<QByteArray> file;
        NodeImageEffectType type;
    };
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, NodeImageEffectType::blackAndWhite},
        {"no picture", QByteArray("plain text"), NodeImageEffectType::blackAndWhite},
        {"original effect", ramp(20, 20), NodeImageEffectType::original},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        node->effectType = c.type;
        // Taken after the case sets its effect type, so that assignment does not show up as a
        // change.
        const QStringList before = look(*node);
        picked = c.file;
        delegate->imageReplaceDataSource(*controller, *node);
        finish();
        EXPECT_EQ(look(*node), before);
        EXPECT_EQ(undoSteps(), steps + 1);
    }
}

TEST_F(ImageNodeActions, CroppingTakesTheEditorsPictureAndFitsTheNode)
{
    const QByteArray picture = ramp(100, 50);
    const auto node = place(picture);
    node->materialLink = QStringLiteral("https://cdn.example/m.png");
    const size_t steps = undoSteps();

    // With no answer set, the scripted editor closes without a result.
    editorAnswer.reset();
    const QStringList before = look(*node);
    delegate->imageCrop(*controller, *node);
    finish();
    EXPECT_EQ(look(*node), before) << "closing the editor changes nothing";
    ASSERT_EQ(edited.size(), 1);
    // The editor receives the decoded bytes of the loaded picture, not its base64 text or the
    // black-and-white effect.
    EXPECT_EQ(edited.at(0).data, picture);
    EXPECT_EQ(edited.at(0).type, ImageEditBean::kRectangle);

    editorAnswer = ramp(50, 50);
    delegate->imageCrop(*controller, *node);
    finish();
    EXPECT_EQ(node->clipContent(), base64(*editorAnswer));
    EXPECT_EQ(bytesOf(node->effectContent()), PdfImageUtil::threshold(*editorAnswer, 201));
    EXPECT_EQ(node->content, base64(picture)) << "the loaded picture is kept";
    EXPECT_FALSE(node->materialLink.has_value());
    // The square crop is fitted into the old 60 by 30 just as a replaced picture is, which gives
    // 30 by 30.
    EXPECT_EQ(node->realSize(), QSizeF(30, 30));
    EXPECT_EQ(undoSteps(), steps + 1);
}

TEST_F(ImageNodeActions, AddingTwiceUploadsOnceAndATabListsTheMaterialOnlyWithoutThatId)
{
    signIn();
    storeMaterials({"m1"});
    // SetUp loaded the tab before this user and the stored material existed, so it has to load
    // again to list m1.
    waitFor(delegate->loadData());
    // The server answers every registration with the same material.
    server.route("POST", "/api/v1/artifacts/modify", [](ApiServer &, const ApiRequest &request) {
        const ApiRequest::Json body = request.json();
        return ApiReply::ok({{"id", "m9"}, {"name", body.value("name", "")}, {"type", "USER_MATERIAL"},
                             {"groupId", ""}, {"link", body.value("link", "")}, {"icons", ApiRequest::Json::array()}});
    });
    const auto node = place(ramp(600, 300));
    for (int round = 0; round < 2; ++round) {
        toasts.clear();
        delegate->imageAddToMaterial(*node);
        finish();
        EXPECT_EQ(toasts, QStringList({en("dialog_material_add_success")}));
    }
    // The first round leaves the link on the node and the second reuses it: one upload address is
    // asked for, but two registrations are sent.
    EXPECT_EQ(server.requests("/api/v1/oss/presigned").size(), 1);
    const auto registered = server.requests("/api/v1/artifacts/modify");
    ASSERT_EQ(registered.size(), 2);
    const Json first = Json::parse(registered.at(0).body.toStdString());
    const Json second = Json::parse(registered.at(1).body.toStdString());
    EXPECT_EQ(first.at("link"), second.at("link"));
    EXPECT_EQ(first.at("type"), "USER_MATERIAL");
    ASSERT_TRUE(node->materialLink.has_value());
    EXPECT_EQ(node->materialLink->toStdString(), first.at("link").get<std::string>());
    const QImage uploaded = QImage::fromData(servedObject(server, *node->materialLink));
    // The upload is half the node's 600 by 300 picture, with the proportions kept.
    EXPECT_EQ(uploaded.size(), QSize(300, 150));
    // The add tile, -101, stays in front, and m9 stands once before the older m1 although it was
    // registered twice.
    EXPECT_EQ(ids(NodeDelegate::findGroup(delegate->materialGroups, "-10")->icons), QStringList({"-101", "m9", "m1"}));

    // A failed registration leaves the node and the group alone.
    server.script("/api/v1/artifacts/modify", {0, 3, "FAILED", "failed", 0, false});
    // Without its link the node has no earlier upload to fall back on, so a link found afterwards
    // could only come from the failed attempt.
    node->materialLink.reset();
    toasts.clear();
    delegate->imageAddToMaterial(*node);
    finish();
    EXPECT_FALSE(node->materialLink.has_value());
    // Only the success text is ruled out; other toasts may appear.
    EXPECT_FALSE(toasts.contains(en("dialog_material_add_success")));
    EXPECT_EQ(ids(NodeDelegate::findGroup(delegate->materialGroups, "-10")->icons), QStringList({"-101", "m9", "m1"}));
}

TEST_F(ImageNodeActions, TheSuccessToastHasATextInEveryLanguageTable)
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        // Names the language in a failure, since the same check runs for each table.
        SCOPED_TRACE(table.code.toStdString());
        // Trimmed first, so a text of nothing but blanks counts as missing.
        EXPECT_FALSE(table.texts.value("dialog_material_add_success").trimmed().isEmpty());
    }
}

} // namespace
