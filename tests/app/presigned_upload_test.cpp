#include "app/net/request_upload_client.h"
#include "net_test_support.h"

namespace {

using namespace net_test;

class PresignedUploadTest : public NetClientTest {
protected:
    QByteArray fetchObject(const QString &address)
    {
        return await(netClient().getSimple(address)).value_or(QByteArray());
    }
};

TEST_F(PresignedUploadTest, SendsFilesAsTheirBytesAndGivesThePublicAddress)
{
    // Latin-1 text and binary bytes must arrive as they are on disk, whatever the name says.
    const QByteArray content("caf\xe9 \x89PNG\0\xff", 11);
    server.signInByToken(QStringLiteral("ann"));
    for (const char *name : {"label.tqz", "notes.txt", "cover.png"}) {
        SCOPED_TRACE(name);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QString address = await(RequestUploadClient::uploadFilePath(file.fileName()));
        EXPECT_TRUE(address.startsWith(server.origin() + "/oss/tagwell/uploads/")) << address.toStdString();
        EXPECT_TRUE(address.endsWith(QLatin1String(name)));
        EXPECT_EQ(fetchObject(address), content);
    }
    const auto form = server.requests("/oss/tagwell").constLast().body;
    const qsizetype policy = form.indexOf("name=\"policy\""), key = form.indexOf("name=\"key\""),
                    file = form.indexOf("name=\"file\"; filename=\"cover.png\"");
    EXPECT_TRUE(policy >= 0 && policy < key && key < file) << form.left(400).constData();

    server.setDocument("storage_prefix", "https://cdn.example.com/assets");
    const QString prefixed = await(RequestUploadClient::uploadFileString("é", "a.json"));
    EXPECT_TRUE(prefixed.startsWith("https://cdn.example.com/assets/uploads/")) << prefixed.toStdString();
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(PresignedUploadTest, StorageNeverSeesTheTokenOrApiHeaders)
{
    server.addUser(QStringLiteral("ann"));
    const QString token = server.issueToken(QStringLiteral("ann"));
    netClient().storeToken(token);
    EXPECT_FALSE(await(RequestUploadClient::uploadFileData("x", "a.bin")).isEmpty());
    EXPECT_EQ(server.requests(RequestUploadClient::presignedPath)[0].header("Authorization"), token.toUtf8());
    const RecordedRequest stored = server.requests("/oss/tagwell")[0];
    EXPECT_FALSE(stored.hasHeader("Authorization"));
    EXPECT_FALSE(stored.hasHeader("x-app"));
}

TEST_F(PresignedUploadTest, FailuresGiveTheEmptyTextWithoutTouchingStorage)
{
    EXPECT_EQ(await(RequestUploadClient::uploadFilePath(dir.filePath("missing.png"))), "");
    EXPECT_EQ(await(RequestUploadClient::uploadFilePath("")), "");
    EXPECT_TRUE(server.requests().isEmpty());

    server.script(RequestUploadClient::presignedPath, {0, 1, "OSS_DENIED", "denied", 0, false});
    EXPECT_EQ(await(RequestUploadClient::uploadFileData("x", "a.png")), "");
    EXPECT_EQ(toasts, QStringList{"denied"});
    EXPECT_TRUE(server.requests("/oss/tagwell").isEmpty());

    // Storage refusing the form is shown once the pause is over.
    server.clearScript(RequestUploadClient::presignedPath);
    server.script("/oss/tagwell", {403, {}, {}, {}, 0, false});
    now += NetClient::errorPauseMs;
    EXPECT_EQ(await(RequestUploadClient::uploadFileData("x", "a.png")), "");
    EXPECT_EQ(toasts.size(), 2);
}

} // namespace
