// An editor-tab fixture with the local API server, a signed-in user's materials, a scripted file picker and
// a scripted crop editor.
#pragma once

#include "app/utils/catalogues.h"
#include "new_template_fixture.h"

#include "api_server/api_server.h"
#include "app/net/net_client.h"
#include "app/utils/pick_util.h"
#include "app/utils/user_util.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "print/pdf_image_util.h"
#include "support/api_server_fixture.h"
#include "support/served_object.h"
#include "support/wait_until.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"
#include "views/template/new_template/material_manager/material_manager_logic.h"

#include <QLabel>
#include <QTimer>

#include <nlohmann/json.hpp>

class MaterialFixture : public NewTemplateFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        NewTemplateFixture::SetUp();
        // The catalogues count as loaded, so a tab copies what the test sets.
        Catalogues &catalogues = Catalogues::instance();
        saved = {catalogues.template_icons.get(), catalogues.template_symbols.get(), catalogues.loaded};
        catalogues.loaded.icons = catalogues.loaded.symbols = true;
        catalogues.template_icons.set({});
        catalogues.template_symbols.set({});
        EXPECT_TRUE(CacheUtil::removeUsedMaterialIcon());
        EXPECT_TRUE(CacheUtil::removeUsedTemplateSymbols());
        ASSERT_TRUE(server.serveApp());
        PickUtil::setChooser([this](const PickUtil::PickRequest &) -> std::optional<QString> {
            if (!picked)
                return std::nullopt;
            QFile file(pickDir.filePath(QStringLiteral("picked.png")));
            if (!file.open(QIODevice::WriteOnly) || file.write(*picked) != picked->size())
                return std::nullopt;
            return file.fileName();
        });
        // The crop editor answers at once with what the test set: edited bytes, or a close without an answer.
        dialogPages().imageEdit = [this](const QVariant &record) -> QWidget * {
            edited << record.value<ImageEditBean>();
            QTimer::singleShot(0, [answer = editorAnswer] {
                if (!answer) {
                    dismissImageEditDialog();
                    return;
                }
                ImageEditInfo info;
                info.data = *answer;
                dismissImageEditDialog(QVariant::fromValue(info));
            });
            return new QLabel(QStringLiteral("crop editor"));
        };
    }
    void TearDown() override
    {
        dialogPages().imageEdit = {};
        PickUtil::setChooser({});
        pages.clear();
        waitFor(UserUtil::signOut());
        server.releaseApp();
        netClient().configNet();
        Catalogues::instance().template_icons.set(saved.icons);
        Catalogues::instance().template_symbols.set(saved.symbols);
        Catalogues::instance().loaded = saved.flags;
        EXPECT_TRUE(CacheUtil::removeUsedMaterialIcon());
        EXPECT_TRUE(CacheUtil::removeUsedTemplateSymbols());
        NewTemplateFixture::TearDown();
    }

    void signIn(const QString &userId = QStringLiteral("u1")) { waitFor(server.signIn(userId)); }

    // Materials the server already holds for the user, newest first as it lists them.
    QList<IconBean> storeMaterials(const QStringList &ids, const QString &userId = QStringLiteral("u1"))
    {
        Json list = Json::array();
        QList<IconBean> members;
        for (const QString &id : ids) {
            const QString link = serveObject(server, "materials/" + id + ".png", ramp(40, 40));
            const Json artifact = {{"id", id.toStdString()},
                                   {"name", (id + QStringLiteral(".png")).toStdString()},
                                   {"type", "USER_MATERIAL"},
                                   {"groupId", ""},
                                   {"link", link.toStdString()},
                                   {"icons", Json::array()}};
            list.push_back(artifact);
            members << IconBean::fromArtifactsJson(artifact);
        }
        server.setDocument(QStringLiteral("artifacts:") + userId, list);
        return members;
    }
    QStringList storedIds(const QString &userId = QStringLiteral("u1")) const
    {
        QStringList ids;
        const Json stored = server.document(QStringLiteral("artifacts:") + userId).value_or(Json::array());
        for (const Json &artifact : stored)
            ids << QString::fromStdString(artifact.value("id", ""));
        return ids;
    }

    // Asks the manager to delete what is chosen and answers its question.
    void deleteChosen(MaterialManagerLogic &logic, BNDialogButtonType answer = BNDialogButtonType::positive)
    {
        auto deleted = logic.onDeleteMaterial();
        settle();
        press(answer);
        waitFor(deleted);
    }

    // Answers the alert on top.
    void press(BNDialogButtonType button)
    {
        auto *shown = top<BNAlertDialog>();
        ASSERT_NE(shown, nullptr);
        click(button == BNDialogButtonType::negative ? shown->actionBar()->negativeButton()
                                                     : shown->actionBar()->positiveButton());
    }

    static IconBean addTile()
    {
        IconBean tile;
        tile.id = QStringLiteral("-101");
        return tile;
    }
    // One field of each entry, by default the id.
    static QStringList ids(const QList<IconBean> &entries, QString IconBean::*field = &IconBean::id)
    {
        QStringList found;
        for (const IconBean &entry : entries)
            found << entry.*field;
        return found;
    }

    // A PNG of that size: a grey ramp from black at the left to white at the right.
    static QByteArray ramp(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int x = 0; x < width; ++x) {
            const int grey = width > 1 ? x * 255 / (width - 1) : 0;
            for (int y = 0; y < height; ++y)
                image.setPixel(x, y, qRgb(grey, grey, grey));
        }
        return PdfImageUtil::covertImage(image);
    }

    template <class T>
    static T waitForResult(const QFuture<T> &future)
    {
        waitFor(future);
        return future.result();
    }

    struct Saved {
        QList<IconBean> icons;
        QList<IconBean> symbols;
        CatalogueFlags flags;
    } saved;
    TestApiServer server;
    QTemporaryDir pickDir;
    // What the file picker picks; none cancels it.
    std::optional<QByteArray> picked;
    // What the crop editor answers with; none closes it without an answer.
    std::optional<QByteArray> editorAnswer;
    QList<ImageEditBean> edited;
};
