// Gallery pictures of the print history: the grid with two records checked and a page bar, and the list
// with the date range picker's box open.
#include "gallery.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/overlay_manager.h"
#include "views/template/record/template_record_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace gallery_template_record {

// Draws the print history page twice, as a grid and as a list with the date box open, from records
// made up in memory. templateRecordPictures() first switches language and unit, since the pages
// take their texts from the loaded tables. Its page lambda then builds a new pane, waits for the
// pane's load and sets the samples and view flags on the pane's util. The previous language and
// unit are restored after both pictures.
QList<TemplateBean> samples()
{
    struct Sample {
        const char *title;
        int width;
        int height;
        const char *time;
    };
    const Sample list[] = {{"Shelf tag 40x30", 40, 30, "2024-05-20 16:42:10"},
                           {"Spice jar", 50, 30, "2024-05-20 15:03:55"},
                           {"Parcel 100x150", 100, 150, "2024-05-19 09:12:31"},
                           {"Price 30x20", 30, 20, "2024-05-18 18:27:04"},
                           {"Unreadable record", 60, 40, "2024-05-17 11:40:20"},
                           {"Cable flag", 70, 25, "2024-05-16 08:05:47"}};
    QList<TemplateBean> records;
    for (const Sample &sample : list) {
        TemplateBean record;
        record.title = QString::fromUtf8(sample.title);
        record.width = sample.width;
        record.height = sample.height;
        record.displayTime = QString::fromUtf8(sample.time);
        // The size is read before the record is appended, so the ids run from 1 to 6.
        record.db_id = QString::number(records.size() + 1);
        // The title alone marks a record as broken; renaming that sample would turn it into an
        // ordinary one with a cover.
        record.localFileError = record.title.startsWith(QLatin1String("Unreadable"));
        // The cover carries the title's first word, "Shelf" for "Shelf tag 40x30", at four pixels
        // per millimetre, here 160 x 120.
        if (!record.localFileError)
            record.editCoverData = gallery_dev::labelCover(record.title.section(QLatin1Char(' '), 0, 0), Qt::black,
                                                           QSize(sample.width * 4, sample.height * 4));
        records << record;
    }
    return records;
}

void templateRecordPictures(gallery_dev::Gallery &g)
{
    gallery_dev::useScratchFolders();
    // Both settings are read before either is changed, as these values are what the end of the
    // function writes back.
    const QString language = AppSettings::language.get();
    const UnitType unit = CacheUtil::getUnit();
    SettingWrite::logged(AppSettings::language.set(gallery_dev::galleryLocale()), "the language");
    SettingWrite::logged(CacheUtil::setUnit(UnitType::mm), "the length unit");
    // The locale is renewed after the language setting is written, and the texts are loaded after
    // that; the other way round they would still be those of the former language.
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();

    // The pane shows sample records in place of whatever the record table holds.
    const auto page = [](bool grid, bool dateOpen) {
        auto *pane = new TemplateRecordPage(eventBus(), OverlayManager::instance());
        TemplateRecordUtil &util = pane->util();
        // The pane's own first load ends before the samples take its place.
        QElapsedTimer waited;
        waited.start();
        // Events must be processed here for the load to finish. After five seconds the loop gives
        // up and the samples are set anyway, so a stuck load cannot hang the gallery.
        while (util.isLoading && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        util.templates = samples();
        // The indexes 0 and 2 need at least three samples; they check the shelf tag and the
        // parcel.
        util.templates[0].listSelected = true;
        util.templates[2].listSelected = true;
        util.totalPage = 3;
        util.isGrid = grid;
        util.isDateOpen = dateOpen;
        // The range runs from the day of the oldest sample to that of the newest, so all the
        // records fall inside it.
        if (dateOpen) {
            util.startTime = QStringLiteral("2024-05-16");
            util.endTime = QStringLiteral("2024-05-20");
        }
        // The fields were set directly on the util, so the count is renewed first and the pane is
        // then rebuilt from them.
        util.updateCheckCount();
        pane->rebuild();
        return pane;
    };
    g.save(QStringLiteral("print_history_page"), page(true, false), QSize(1000, 680));
    g.save(QStringLiteral("print_history_page_list"), page(false, true), QSize(1000, 680));

    SettingWrite::logged(CacheUtil::setUnit(unit), "the length unit");
    SettingWrite::logged(AppSettings::language.set(language), "the language");
    // Writing the setting back is not enough: the locale and the loaded texts are still those of
    // the gallery until both are renewed.
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}

} // namespace gallery_template_record

TAGWELL_GALLERY_PICTURES(gallery_template_record::templateRecordPictures);
