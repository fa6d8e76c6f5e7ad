// Gallery pictures of the main window's small dialogs in English, as the dialog registry opens them.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "design/bn_dialog_card.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "main/screens.h"
#include "views/dialog/classification_choice_dialog.h"
#include "views/dialog/cloud_over_num_dialog.h"
#include "views/dialog/customer_service_dialog.h"
#include "views/dialog/date_dialog.h"
#include "views/dialog/deal_images_dialog.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/emoji_picker.h"
#include "views/dialog/missing_font_dialog.h"
#include "views/dialog/missing_font_logic.h"
#include "views/dialog/pdf_water_text_dialog.h"
#include "views/dialog/shortcut_key_dialog.h"

#include <QTemporaryDir>

namespace gallery_dialogs_detail {

QList<LvFontFamily> sampleFonts()
{
    return {LvFontFamily(QStringLiteral("f1"), QStringLiteral("Source Han Serif"), QStringLiteral("serif.ttf"),
                         QStringLiteral("https://cdn.example/fonts/serif.ttf")),
            LvFontFamily(QStringLiteral("f2"), QStringLiteral("Alibaba PuHuiTi"), QStringLiteral("puhui.ttf"),
                         QStringLiteral("https://cdn.example/fonts/puhui.ttf")),
            LvFontFamily(QStringLiteral("f3"), QStringLiteral("Roboto Condensed"), QStringLiteral("roboto.ttf"),
                         QStringLiteral("https://cdn.example/fonts/roboto.ttf"))};
}

void dialogPictures(gallery_dev::Gallery &g)
{
    using gallery_dev::inCard;
    using gallery_dev::maskedBackdrop;
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });

    g.save("dialog_missing_font_question", inCard(new MissingFontDialog(sampleFonts(), applicationContext())), {}, maskedBackdrop());
    {
        auto *dialog = new MissingFontDialog(sampleFonts(), applicationContext());
        MissingFontState &state = dialog->logic()->state();
        state.downloading = true;
        state.current = state.fonts.at(1);
        state.successCount = 1;
        emit dialog->logic()->updateUI();
        g.save("dialog_missing_font_progress", inCard(dialog), {}, maskedBackdrop());
    }
    g.save("dialog_shortcut_keys", inCard(new ShortcutKeyDialog), {}, maskedBackdrop());
    g.save("dialog_contact", inCard(new CustomerServiceDialog(OverlayManager::instance())), {}, maskedBackdrop());
    g.save("dialog_cloud_over_num", inCard(new CloudOverNumDialog), {}, maskedBackdrop());
    g.save("dialog_date_single", inCard(new DateDialog(true, {}, {}, QStringLiteral("2026-12-15"))), {},
           maskedBackdrop());
    g.save("dialog_date_range",
           new BNDialogCard(new DateDialog(false, QStringLiteral("2026-12-03"), QStringLiteral("2026-12-12"), {}),
                            BNDialogHelper::kAttachRadius, BNDialogHelper::kAttachBlur, BNDialogHelper::kAttachSpread));
    {
        QList<ClassificationBean> list;
        for (const char *name : {"Food", "Clothing", "Logistics", "Retail price tags", "Office", "Jewellery",
                                 "Medicine", "Cables", "Assets", "Warehouse"}) {
            ClassificationBean bean;
            bean.id = QString::fromLatin1(name);
            bean.name = QString::fromLatin1(name);
            list << bean;
        }
        g.save("dialog_classification",
               new BNDialogCard(new ClassificationChoiceDialog(list.at(2), list), BNDialogHelper::kAttachRadius,
                                BNDialogHelper::kAttachBlur, BNDialogHelper::kAttachSpread));
    }
    {
        auto *dialog = new PdfWaterTextDialog(OverlayManager::instance());
        dialog->text()->setText(QStringLiteral("Sample only"));
        g.save("dialog_water_text", inCard(dialog), {}, maskedBackdrop());
    }
    g.save("dialog_deal_images", inCard(new DealImagesDialog(5, 12, {}, eventBus())), {}, maskedBackdrop());
    {
        BNTextController text;
        g.save("dialog_emoji_picker", new EmojiPicker(&text, {}));
    }
    {
        // The rename alert as the registry builds it, on its mask over a window.
        auto *window = new QWidget;
        window->resize(620, 320);
        OverlayManager::instance().setHost(window);
        QTemporaryDir folder;
        showTemplateTitleDialog(folder.path(), QStringLiteral("Shelf labels"));
        g.save("dialog_template_title", window, window->size());
        OverlayManager::instance().setHost(nullptr);
    }
    gallery_dev::installSampleTexts();
}

} // namespace gallery_dialogs_detail

TAGWELL_GALLERY_PICTURES(gallery_dialogs_detail::dialogPictures);
