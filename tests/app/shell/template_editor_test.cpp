// A template record turned into an editor controller with the record's label settings.
#include "app/template_editor.h"
#include "app/utils/cache/cache_helper.h"
#include "ostrel/lv_image.h"
#include "support/label_bean.h"
#include "vevuzevido/state/mivora_controller.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(TemplateEditor, ControllerTakesTheRecordsLabelSettings)
{
    // Static because the cache set up here serves the whole process: the folder must outlast this
    // test for others that use it later.
    static QTemporaryDir root;
    // Another test in the same program may have set the cache up already, and then its folder is
    // kept.
    if (!CacheHelper::isInitialized())
        CacheHelper::initUnder(root.path());
    // The last two values are the column count and the spacing, checked below as 2 and 3.5.
    TemplateBean label = labelBean(QStringLiteral("Jar"), 50, 30, 2, 3.5);
    label.background_color = QStringLiteral("#FFEEDD");
    label.background = QStringLiteral("https://cdn.tagwell.com/jar.png");
    const auto controller = TemplateEditor::initMivoraControllerFromBean(label);
    EXPECT_EQ(controller->columnCount, 2);
    EXPECT_EQ(controller->columnSpacing, 3.5);
    EXPECT_EQ(controller->title, QStringLiteral("Jar"));
    EXPECT_EQ(controller->backgroundColor, QColor(0xFF, 0xEE, 0xDD));
    ASSERT_TRUE(controller->backgroundImage);
    // The type follows from the background being a web address.
    EXPECT_EQ(controller->backgroundImage->type, LvImageType::network);
    ASSERT_TRUE(controller->config);

    label.background_color = QStringLiteral("#FFF"); // too short to be a colour: white
    EXPECT_EQ(TemplateEditor::initMivoraControllerFromBean(label)->backgroundColor, QColor(Qt::white));
}
