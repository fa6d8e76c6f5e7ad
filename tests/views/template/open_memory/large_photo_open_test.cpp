// A label of one large photo read and opened: what the heap holds at most on the way, against the photo's
// size (its base64 text in the document, its pixels once decoded).
#include "heap_peak.h"

#include "views/template/new_template/new_template_fixture.h"

#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/share_util.h"
#include "app/utils/template_opener.h"
#include "label_document/entity/label_template_storage.h"
#include "ostrel/image_node.h"
#include "support/png_bytes.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QImage>

namespace large_photo_open_test {

using Json = nlohmann::ordered_json;

// Noise, which no codec shrinks: its PNG is as large as its pixels, as a camera's photo is.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u);
    }
    return image;
}

// The two-colour label with a photo node whose content is the base64 of `png`.
Json photoLabel(const QByteArray &png)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    Json label = Json::parse(text.constData(), text.constData() + text.size());
    label["templates"].push_back({{"size", {{"width", 30.0}, {"height", 30.0}}}, {"offset", {{"x", 2.0}, {"y", 2.0}}},
                                  {"quarter_turns", nullptr}, {"label", "Photo"}, {"allow_resize", true},
                                  {"allow_move", true}, {"clip_behavior", "none"}, {"ratio_box", true}, {"lock", false},
                                  {"id", "photo"}, {"angle", 0.0}, {"version", "004"}, {"device", "windows"},
                                  {"code", "image"}, {"type", "binary"}, {"content", png.toBase64().toStdString()},
                                  {"fill", "full"}, {"effect_type", "original"}});
    return label;
}

double megabytes(long long bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

class LargePhotoOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!heap_peak::counting())
            GTEST_SKIP() << "a sanitizer's allocator runs here";
    }
};

// The parsed document holds the photo's text once; the node takes a copy of its own. Working out which members
// the node does not know once wrote the node out whole, the text twice more.
TEST_F(LargePhotoOpen, ReadingTheDocumentHoldsThePhotoTextOnlyBesideTheParsedOne)
{
    Json label = photoLabel(pngBytes(noise(700)));
    const long long text = (long long)label["templates"].back()["content"].get_ref<const std::string &>().size();
    ASSERT_GT(text, 1 << 20);
    const long long before = heap_peak::live();
    heap_peak::mark();
    const LabelDocumentRead read = LabelTemplateStorage::read(std::move(label));
    ASSERT_TRUE(read.storage) << read.error.toStdString();
    const long long added = heap_peak::peak() - before;
    EXPECT_LT(added, text * 3 / 2) << megabytes(added) << " MB added for a text of " << megabytes(text) << " MB";
}

// The window's part in opening a file handed to the application: the tab goes on the fixture's host.
class TabOpener : public TemplateOpener {
public:
    explicit TabOpener(QWidget *host) : host_(host) {}
    void openTemplate(std::shared_ptr<TemplateBean> bean) override
    {
        page = std::make_unique<NewTemplatePage>(appContext(), *bean, std::nullopt, host_);
    }

    std::unique_ptr<NewTemplatePage> page;

private:
    QWidget *host_;
};

class LargePhotoFileOpen : public NewTemplateFixture {
protected:
    void SetUp() override
    {
        if (!heap_peak::counting())
            GTEST_SKIP() << "a sanitizer's allocator runs here";
        NewTemplateFixture::SetUp();
        ServiceLocator::instance().put<TemplateOpener>(&opener);
    }
    void TearDown() override
    {
        if (!heap_peak::counting())
            return;
        ServiceLocator::instance().remove<TemplateOpener>();
        opener.page.reset();
        NewTemplateFixture::TearDown();
    }

    // The photo's image node in the tab, once the tab has read its label and decoded the photo.
    ImageNode *openedPhoto() const
    {
        if (!opener.page || !opener.page->state().hasController() || !opener.page->state().preEditJson)
            return nullptr;
        for (const auto &node : opener.page->state().controller().nodes)
            if (auto *image = dynamic_cast<ImageNode *>(node.get()); image && !image->image().isNull())
                return image;
        return nullptr;
    }

    // Writes a template file of one noise photo of `side` pixels square; the photo's pixel bytes.
    qsizetype writePhotoFile(const QString &path, int side)
    {
        const QImage photo = noise(side);
        QFile recordFile(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/label.tqz"));
        EXPECT_TRUE(recordFile.open(QIODevice::ReadOnly));
        const QByteArray recordText = recordFile.readAll();
        Json record = Json::parse(recordText.constData(), recordText.constData() + recordText.size());
        record["editJsonString"] = photoLabel(pngBytes(photo)).dump();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_GT(file.write(QByteArray::fromStdString(record.dump())), 1 << 20);
        return photo.sizeInBytes();
    }

    // Opens the file at `path` as one handed to the application and waits for its photo; the most the heap
    // held on the way beyond what it held before.
    long long openedPeak(const QString &path)
    {
        const long long before = heap_peak::live();
        heap_peak::mark();
        ShareUtil::pendingPath = path;
        ShareUtil::push();
        EXPECT_TRUE(waitUntil([this] { return openedPhoto() != nullptr; }));
        return heap_peak::peak() - before;
    }

    TabOpener opener{host.get()};
    QTemporaryDir files;
};

// A template file as the application opens one handed to it: the file read on a worker, registered, given a
// tab that reads the label on a worker too. On the way the heap held the document's text as UTF-16 (twice
// the file) beside the parsed document and the copies the futures and the opener kept. A file the local
// templates already list was read and decoded once more, whole, only to find its row.
TEST_F(LargePhotoFileOpen, OpeningATemplateFileHoldsAtMostThreeTimesThePhotosPixels)
{
    const QString path = files.filePath(QStringLiteral("Photo.tqz"));
    const qsizetype pixels = writePhotoFile(path, 2000);
    for (const char *open : {"first", "again"}) {
        SCOPED_TRACE(open);
        opener.page.reset();
        const long long added = openedPeak(path);
        ASSERT_TRUE(openedPhoto());
        EXPECT_EQ(openedPhoto()->image().sizeInBytes(), pixels);
        EXPECT_LE(added, 3 * pixels) << megabytes(added) << " MB added for a photo of " << megabytes(pixels) << " MB";
    }
}

} // namespace large_photo_open_test
