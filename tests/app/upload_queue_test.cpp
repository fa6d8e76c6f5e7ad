// The template upload queue: what it holds after saves, and what the template lists learn from it.
#include "app_test_env.h"

#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/template_util.h"

#include <gtest/gtest.h>

namespace {

// The default visibility is the value the queued entry is later compared with, so a test that
// needs another one must pass it.
TemplateBean queuedBean(const QString &dbId, const QString &title, const QString &visibility = QStringLiteral("PRIVATE"))
{
    TemplateBean bean;
    bean.db_id = dbId;
    bean.title = title;
    bean.visibility = visibility;
    return bean;
}

// Titles come in queue order, so comparing them checks both which entries remain and where they
// stand.
QStringList queueTitles()
{
    QStringList titles;
    for (const auto &entry : TemplateUtil::templates)
        titles << entry->title;
    return titles;
}

} // namespace

class UploadQueueBasics : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        CacheDBUtil::init();
        // The queue is static and outlives each fixture, so it is emptied on both sides of a test.
        TemplateUtil::templates.clear();
    }
    void TearDown() override { TemplateUtil::templates.clear(); }
};

TEST_F(UploadQueueBasics, ALaterSaveReplacesAWaitingEntryButNotARunningOne)
{
    TemplateUtil::addTemplate(queuedBean("1", "first"));
    TemplateUtil::addTemplate(queuedBean("2", "other"));
    // The local id "1" matches the waiting "first". That entry goes and the new one joins the end,
    // so "second" stands behind "other".
    TemplateUtil::addTemplate(queuedBean("1", "second"));
    EXPECT_EQ(queueTitles(), (QStringList{"other", "second"}));

    TemplateUtil::templates.constFirst()->db_saveNet = 1; // "other" is being uploaded
    TemplateUtil::templates.constFirst()->saveNetAgain = true;
    // The entry with local id "2" is running, so it stays and a second entry with the same id is
    // added. The new entry must be PRIVATE although PUBLIC was passed, and must not take over
    // saveNetAgain.
    TemplateUtil::addTemplate(queuedBean("2", "other again", QStringLiteral("PUBLIC")));
    EXPECT_EQ(queueTitles(), (QStringList{"other", "second", "other again"}));
    EXPECT_EQ(TemplateUtil::templates.constLast()->visibility, QStringLiteral("PRIVATE"));
    EXPECT_FALSE(TemplateUtil::templates.constLast()->saveNetAgain);
}

TEST_F(UploadQueueBasics, OnlyARunningUploadBlocksChanges)
{
    TemplateUtil::addTemplate(queuedBean("5", "shelf"));
    TemplateBean shelf = queuedBean("5", "shelf");
    EXPECT_FALSE(TemplateUtil::checkNetSaving(shelf));
    EXPECT_TRUE(TemplateUtil::canUpdate(shelf));

    TemplateUtil::templates.constFirst()->db_saveNet = 1;
    EXPECT_TRUE(TemplateUtil::checkNetSaving(shelf));
    EXPECT_FALSE(TemplateUtil::canUpdate(shelf));
    // An empty local id must match no entry, even while an upload is running.
    EXPECT_FALSE(TemplateUtil::checkNetSaving(queuedBean("", "no local id")));
}

TEST_F(UploadQueueBasics, CanUpdateFindsTheLocalRowOfACloudTemplate)
{
    TemplateInsert values;
    values.netId = QStringLiteral("cloud-7");
    const qint64 row = LocalTemplates::insert(LocalTemplates::filePath(QStringLiteral("box")),
                                                   QStringLiteral("box"), 40, 30, values);
    ASSERT_GT(row, 0);
    TemplateUtil::addTemplate(queuedBean(QString::number(row), "box"));
    TemplateUtil::templates.constFirst()->db_saveNet = 1;

    TemplateBean fromCloud;
    // Only the cloud id is set. canUpdate has to find the inserted row by its netId, write that
    // row number into db_id and then meet the running entry.
    fromCloud.id = QStringLiteral("cloud-7");
    EXPECT_FALSE(TemplateUtil::canUpdate(fromCloud));
    EXPECT_EQ(fromCloud.db_id, QString::number(row));
}
