#include "views/cloud/doc/app_fun_action.h"

#include "app/bean/template_bean.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "async/future_await.h"
#include "views/dialog/dialog_registry.h"
#include "views/menus/cloud_doc_more_dialog.h"

namespace AppFunAction {

void goDoc(EventBus &bus, const DocBean &doc, FileDocType type, QWidget *context)
{
    switch (type) {
    case FileDocType::pdf:
        openPdf(bus, doc);
        break;
    case FileDocType::excel:
    case FileDocType::csv:
        openExcel(bus, doc);
        break;
    case FileDocType::my_sql:
    case FileDocType::sql_server:
    case FileDocType::postgres_sql:
    case FileDocType::sqlite3:
    case FileDocType::oracle:
        if (context)
            openSQL(bus, doc, context);
        break;
    case FileDocType::word:
    case FileDocType::ppt:
    case FileDocType::txt:
    case FileDocType::other:
        break;
    }
}

QString pdfFileName(const DocBean &doc)
{
    if (doc.name.contains(doc.extension))
        return doc.name;
    return doc.name + u'.' + doc.extension;
}

QFuture<bool> openPdf(EventBus &bus, const DocBean &doc)
{
    const QString fileName = pdfFileName(doc);
    const std::optional<QByteArray> bytes = co_await FileUtil::docCloudDownload(CacheHelper::getDocCachePath(fileName), doc.link);
    if (!bytes)
        co_return false;
    auto pdf = std::make_shared<TemplateBean>();
    pdf->title = fileName;
    pdf->fileData = *bytes;
    pdf->fun = AppFun::pdf;
    bus.fire(HomeTabChangeEvent{SharedTemplate(std::move(pdf))});
    co_return true;
}

void openExcel(EventBus &bus, const DocBean &doc)
{
    bus.fire(CloudDocDetailShowEvent{std::make_shared<const DocBean>(doc)});
}

QFuture<bool> openSQL(EventBus &bus, const DocBean &doc, QWidget *)
{
    const std::optional<DocBean> confirmed = co_await showAddDataSourceFileDialog(doc, doc.docType);
    if (!confirmed)
        co_return false;
    bus.fire(CloudDocDetailShowEvent{std::make_shared<const DocBean>(*confirmed)});
    co_return true;
}

void install(EventBus &bus)
{
    CloudDocMoreDialog::setOpenAction([&bus](const DocBean &doc, FileDocType type) { goDoc(bus, doc, type); });
}

} // namespace AppFunAction
