/*
 * Offers two ways to one DocBean: the cloud list in the stacked page, and a side-menu entry that
 * opens a file picker. The function in the CloudArg fixes the document kind once, and onAdd uses
 * that kind both to choose what the picker offers and to label the result. A local file closes the
 * dialog from onAdd, while the cloud list is a page of its own with its own helpers.
 */
#include "views/cloud/doc/open/cloud_doc_open_page.h"

#include "views/cloud/doc/open/cloud_doc_open_list_page.h"

#include "app/bean/doc_bean.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/pick_util.h"
#include "design/bn_button.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/open/template_open_page.h"

#include <QStackedWidget>

CloudDocOpenPage::CloudDocOpenPage(EventBus &bus, const CloudArg &arg, QWidget *parent)
    : QWidget(parent), docType_(convertDocType(arg.fun))
{
    auto *pages = new QStackedWidget;
    list_ = new CloudDocOpenListPage(bus, arg);
    pages->addWidget(list_);
    // buildFrame supplies the menu widget that buildMenu fills, so it has to come first.
    menu_ = TemplateOpenPage::buildFrame(this, pages);
    buildMenu();
}

void CloudDocOpenPage::installPage(EventBus &bus)
{
    // The registered function keeps a reference to bus, so bus has to outlive the registration. A
    // record that holds no CloudArg yields a default-constructed one.
    dialogPages().cloudDocOpen = [&bus](const QVariant &record) {
        return new CloudDocOpenPage(bus, record.value<CloudArg>());
    };
}

FileDocType CloudDocOpenPage::convertDocType(AppFun fun)
{
    switch (fun) {
    case AppFun::pdf:
        return FileDocType::pdf;
    case AppFun::excel:
        return FileDocType::excel;
    case AppFun::csv:
        return FileDocType::csv;
    default:
        return FileDocType::other;
    }
}

BNButton *CloudDocOpenPage::menuEntry(int index) const
{
    // value() gives nullptr for an index outside the menu instead of asserting.
    return entries_.value(index);
}

void CloudDocOpenPage::buildMenu()
{
    // The selected look is fixed when a button is made, so a change of page makes the entries anew
    // rather than recolouring them.
    const bool cloudShown = index_ == 0;
    QList<BNButton *> entries;
    entries << TemplateOpenPage::menuButton(LocaleTextUtil::text(QStringLiteral("template_net")),
                                            cloudShown ? QStringLiteral("home_menu_cloud_s.png")
                                                       : QStringLiteral("home_menu_cloud_n.png"),
                                            cloudShown, [this] { changePage(0); });
    // The file entry never shows as selected: it opens the file dialog and leaves the page as it was.
    entries << TemplateOpenPage::menuButton(LocaleTextUtil::text(QStringLiteral("generic_local_file")),
                                            QStringLiteral("home_menu_local_n.png"), false, [this] { onAdd(); });
    TemplateOpenPage::replaceMenuEntries(menu_, entries_, std::move(entries));
}

void CloudDocOpenPage::changePage(int index)
{
    // 0, the cloud list, is the only page; other indexes leave the menu and the page as they are.
    if (index != 0)
        return;
    index_ = index;
    buildMenu();
}

void CloudDocOpenPage::onAdd()
{
    // No file means the picker was left without a choice, and the dialog stays open.
    const std::optional<PickedFile> file = PickUtil::pickDoc(docType_);
    if (!file)
        return;
    QByteArray bytes = file->bytes;
    // The picker may already have delivered the content; the path is read only when it has not.
    if (bytes.isEmpty()) {
        // The content comes back as raw bytes or as text. Text is turned into UTF-8 so that the
        // DocBean holds bytes in both cases; a missing content leaves bytes empty and ends below.
        const std::optional<CacheHelper::FileContent> content = CacheHelper::readFile(file->path);
        if (const auto *read = content ? std::get_if<QByteArray>(&*content) : nullptr)
            bytes = *read;
        else if (const auto *text = content ? std::get_if<QString>(&*content) : nullptr)
            bytes = text->toUtf8();
    }
    // A file that cannot be read leaves the dialog open.
    if (bytes.isEmpty())
        return;
    // The encoding is worked out from the very bytes stored, so text converted above is judged in
    // its UTF-8 form. docType is the dialog's kind and is not derived from the file's extension.
    const DocBean doc(DocBean::Init{.name = file->name,
                                    .link = file->path,
                                    .extension = FileUtil::fileExtensionName(file->name),
                                    .bytes = bytes,
                                    .encoding = FileUtil::fileEncodingName(bytes),
                                    .docType = docType_});
    dismissCloudDocOpenDialog(QVariant::fromValue(doc));
}
