// Open-file dialogs by document kind: the filter each asks for, the file read back, and the kind checks
// that refuse a typed name of another kind with a toast.
#include "app_test_env.h"

#include "app/utils/app_overlay.h"
#include "app/utils/pick_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class FilePickers : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        PickUtil::setChooser([this](const PickUtil::PickRequest &request) -> std::optional<QString> {
            asked = request;
            if (chosen.isEmpty())
                return std::nullopt;
            return dir.filePath(chosen);
        });
    }
    void TearDown() override
    {
        AppOverlay::setToastSink({});
        PickUtil::setChooser({});
    }
    void make(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString chosen;
    PickUtil::PickRequest asked;
    QStringList toasts;
};

TEST_F(FilePickers, EachKindFiltersItsExtensionsAndRefusesOtherNames)
{
    make(QStringLiteral("rows.CSV"), "a,b\n");
    make(QStringLiteral("book.XLSX"), "PK");
    make(QStringLiteral("scan.Pdf"), "%PDF");
    make(QStringLiteral("notes.txt"), "hello");
    struct Case {
        const char *name;
        std::function<std::optional<PickedFile>()> pick;
        const char *file;
        const char *filter; // the first extension the dialog offers
        bool picked;
        const char *toast;
    };
    const std::vector<Case> cases = {
        {"csv", [] { return PickUtil::pickCsv(); }, "rows.CSV", "csv", true, ""},
        {"csv refuses text", [] { return PickUtil::pickCsv(); }, "notes.txt", "csv", false,
         "Please select .csv format text file"},
        {"excel by kind", [] { return PickUtil::pickDoc(FileDocType::excel); }, "book.XLSX", "xls", true, ""},
        {"excel refuses pdf", [] { return PickUtil::pickExcel(); }, "scan.Pdf", "xls", false,
         "Please select .xls or .xlsx format file"},
        {"pdf any case", [] { return PickUtil::pickDoc(FileDocType::pdf); }, "scan.Pdf", "pdf", true, ""},
        {"pdf refuses csv", [] { return PickUtil::pickPdf(); }, "rows.CSV", "pdf", false,
         "Please select a PDF file (suffix .pdf or .PDF)"},
        {"word kind offers every document", [] { return PickUtil::pickDoc(FileDocType::word); }, "notes.txt", "doc",
         true, ""},
        {"cancelled", [] { return PickUtil::pickDoc(FileDocType::txt); }, "", "doc", false, ""},
    };
    for (const Case &c : cases) {
        chosen = QString::fromLatin1(c.file);
        toasts.clear();
        const std::optional<PickedFile> file = c.pick();
        EXPECT_EQ(file.has_value(), c.picked) << c.name;
        EXPECT_EQ(asked.extensions.value(0), QLatin1String(c.filter)) << c.name;
        EXPECT_EQ(toasts.join(u'|'), QString::fromUtf8(c.toast)) << c.name;
        if (file) {
            EXPECT_EQ(file->name, chosen) << c.name;
            EXPECT_EQ(file->size, QFileInfo(file->path).size()) << c.name;
            EXPECT_EQ(file->bytes.size(), file->size) << c.name;
        }
    }
}

TEST_F(FilePickers, ImagePickerAsksForImagesAndAnUnreadableFileIsNone)
{
    make(QStringLiteral("logo.png"), "not really");
    chosen = QStringLiteral("logo.png");
    ASSERT_TRUE(PickUtil::pickImage());
    EXPECT_TRUE(asked.image);
    EXPECT_TRUE(asked.extensions.contains(QStringLiteral("png")));
    chosen = QStringLiteral("gone.png");
    EXPECT_FALSE(PickUtil::pickImage());
}

// A home folder of the test's own, with or without a documents folder, for the first dialog's folder.
class ScopedHome {
public:
    explicit ScopedHome(bool documents) : kept_(qgetenv("HOME")), keptConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
        if (documents) {
            EXPECT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        }
    }
    ~ScopedHome()
    {
        qputenv("HOME", kept_);
        qputenv("XDG_CONFIG_HOME", keptConfig_);
    }
    ScopedHome(const ScopedHome &) = delete;
    ScopedHome &operator=(const ScopedHome &) = delete;

    QTemporaryDir home;

private:
    QByteArray kept_;
    QByteArray keptConfig_;
};

// Without a documents folder the first dialog opens at home, not in home with "Documents" typed in as the
// name of the file to open.
TEST_F(FilePickers, AFirstDialogWithoutADocumentsFolderOpensAtHome)
{
    const ScopedHome scoped(false);
    EXPECT_FALSE(PickUtil::pickFile({QStringLiteral("csv")}));
    EXPECT_EQ(QDir(asked.folder), QDir(scoped.home.path()));
}

TEST_F(FilePickers, FileDialogsOpenInTheDocumentsFolderThenWhereTheUserLastWas)
{
    const ScopedHome scoped(true);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_EQ(QDir(documents), QDir(QDir(scoped.home.path()).filePath(QStringLiteral("Documents"))));
    QStringList saveFolders;
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &request) -> std::optional<QString> {
        saveFolders << request.folder;
        return QDir(request.folder).filePath(request.fileName);
    });
    {
        // The last folder is gone: as on a first start, the documents folder.
        QTemporaryDir gone;
        make(QStringLiteral("a.csv"), "x");
        const QString moved = QDir(gone.path()).filePath(QStringLiteral("a.csv"));
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("a.csv")), moved));
        PickUtil::setChooser([&](const PickUtil::PickRequest &) { return std::optional(moved); });
        ASSERT_TRUE(PickUtil::pickFile({QStringLiteral("csv")}));
    }
    PickUtil::setChooser([this](const PickUtil::PickRequest &request) -> std::optional<QString> {
        asked = request;
        return dir.filePath(QStringLiteral("b.csv"));
    });
    make(QStringLiteral("b.csv"), "y");
    ASSERT_TRUE(PickUtil::pickFile({QStringLiteral("csv")}));
    EXPECT_EQ(asked.folder, documents);
    EXPECT_NE(asked.folder, QDir::currentPath());

    // Then the folder of the file last chosen, in the open and the save dialog alike.
    ASSERT_TRUE(PickUtil::pickFile({QStringLiteral("csv")}));
    EXPECT_EQ(QDir(asked.folder), QDir(dir.path()));
    const std::optional<QString> saved =
        PickUtil::saveFilePath(QStringLiteral("Save"), QStringLiteral(".tqz"), QStringLiteral("Shelf")).result();
    ASSERT_TRUE(saved);
    EXPECT_EQ(QDir(saveFolders.value(0)), QDir(dir.path()));
    EXPECT_EQ(QFileInfo(*saved).fileName(), "Shelf.tqz");
    PickUtil::setSaveChooser({});
}
