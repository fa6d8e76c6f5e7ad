// An editor tab on a shown host, with the application's stores in a temporary folder, English texts,
// a fake clock, the close question answered as the test says and every toast caught.
#pragma once

#include "views/dialog/dialog_fixture.h"

#include "app/utils/app_overlay.h"
#include "app/utils/app_services.h"
#include "support/screen_context.h"
#include "app/utils/cache/local_templates.h"
#include "app/app_test_env.h"
#include "app/utils/service_locator.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/template/new_template/new_template_logic.h"
#include "views/template/new_template/new_template_page.h"
#include "views/template/new_template/new_template_state.h"

#include <QFile>
#include <QLabel>

class NewTemplateFixture : public DialogFixture {
protected:
    void SetUp() override
    {
        app_test::openStores<NewTemplateFixture>();
        // The stores live as long as the program: each test starts without the labels an earlier one saved.
        EXPECT_TRUE(LocalTemplates::removeAll().error.isEmpty());
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        DialogFixture::SetUp();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        AppOverlay::setDialogs({[this](const QString &, const QString &message, const QString &, const QString &positive) {
                                    questions << message;
                                    buttons = {positive};
                                    return QtFuture::makeReadyFuture(answer);
                                },
                                [this](const QString &message, const QString &, const QString &positive,
                                       const QString &positive2) {
                                    questions << message;
                                    buttons = {positive, positive2};
                                    return QtFuture::makeReadyFuture(answer);
                                },
                                {}});
    }
    void TearDown() override
    {
        pages.clear();
        AppOverlay::setToastSink({});
        AppOverlay::setDialogs({});
        DialogFixture::TearDown();
    }

    static QString fixture(const QString &name)
    {
        QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A label of 50 x 30 mm holding the two-colour document.
    static TemplateBean storedLabel()
    {
        TemplateBean bean;
        bean.title = QStringLiteral("Shelf A");
        bean.width = 50;
        bean.height = 30;
        bean.editJsonString = fixture(QStringLiteral("vevuzevido/two_colour_label.json")).toUtf8();
        return bean;
    }

    // Opens a tab and lets its document load.
    NewTemplatePage &open(const TemplateBean &bean, std::optional<ImportDataSourceBean> dataSource = std::nullopt)
    {
        pages.push_back(std::make_unique<NewTemplatePage>(appContext(), bean, std::move(dataSource), host.get()));
        settle();
        return *pages.back();
    }

    // Every text of the message on top, or empty when none shows.
    QString alertText()
    {
        auto *alert = top<BNAlertDialog>();
        QStringList texts;
        if (alert) {
            QList<QLabel *> labels = alert->content()->findChildren<QLabel *>();
            if (auto *message = qobject_cast<QLabel *>(alert->content()))
                labels.prepend(message);
            for (const QLabel *label : labels)
                texts << label->text();
        }
        return texts.join(QLatin1Char('\n'));
    }

    // One edit of the label as a user makes it: the first node is deleted.
    static void edit(MivoraController &controller)
    {
        controller.select(controller.nodes.front()->key);
        controller.deleteSelection();
    }

    ScopedFakeClock clock;
    std::optional<BNDialogButtonType> answer;
    QStringList questions;
    // The answers besides "Cancel" the last question offered.
    QStringList buttons;
    std::vector<std::unique_ptr<NewTemplatePage>> pages;
};
