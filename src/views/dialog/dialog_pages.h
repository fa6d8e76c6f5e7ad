// The pages the dialog registry opens but other screens own: each screen's area installs its builder here,
// so the registry never depends on the screens it opens. Every one is installed once at start-up, which
// refuses to go on while one is missing (missingDialogPages).
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/doc_bean.h"
#include "app/bean/file_doc_type.h"
#include "app/bean/template_bean.h"

#include <QFuture>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;
class BNTextController;
class ImportDataSourceLogic;
class LvFontFamily;

// The arguments of the import and column-binding dialog; its records travel opaque until their area
// defines them.
struct ImportDataSourceArgs {
    DocBean docBean;
    QVariant relationMode; // ImportDataRelationMode
    TemplateBean templateBean;
    QVariant headDataList;
    QVariant rowDataList;
    QString sheetName;
    QStringList allSheets;
    // Called by the dialog's close button in place of closing, with the dialog and its controller.
    std::function<void(QWidget *dialog, ImportDataSourceLogic &logic)> onClose;
};

struct DialogPages {
    using Page = std::function<QWidget *()>;
    // Pages given one record whose class belongs to the opening area (image, PDF, cloud and feedback beans).
    using RecordPage = std::function<QWidget *(const QVariant &record)>;
    using TemplatePage = std::function<QWidget *(const TemplateBean &templateBean)>;

    Page login;
    std::function<QWidget *(const QList<LvFontFamily> &fonts)> missingFont;
    Page language;
    Page templateOpen;
    std::function<QWidget *(const std::optional<TemplateBean> &templateBean)> templateCustom;
    std::function<QWidget *(bool first, bool second, const QString &filterCode, AppFun fun)> templateScene;
    Page printer;
    Page printerSet;
    RecordPage scanSetting; // the list of variables
    RecordPage imagePreview;
    RecordPage imageEditPdfAi;
    RecordPage imageEditPdf;
    RecordPage imageEdit;
    RecordPage cloudDocOpen;
    RecordPage previewPdf;
    std::function<QWidget *(const QString &version, const QString &notes, const QString &link, bool forced)> update;
    std::function<QWidget *(bool email, bool unbound, bool third)> setBind;
    Page setPwdSet;
    std::function<QWidget *(bool hasEmail, bool hasPhone)> setPwd;
    Page areaCheck;
    TemplatePage templateUpload;
    Page mineInfo;
    Page mineAbout;
    TemplatePage previewTemplate;
    TemplatePage previewTemplateSerial;
    std::function<QWidget *(int startRow, const TemplateBean &templateBean, const QVariant &documents)>
        previewTemplateExcel;

    std::function<QWidget *(const TemplateBean &templateBean, bool fromOpen, bool showCopy, bool showDownload,
                            bool showOpenFilePath, bool fifth)>
        templateMore;
    RecordPage feedbackMore;
    Page mine;
    std::function<QWidget *(const DocBean &doc, FileDocType type, bool fifth, bool copy, bool download, bool open,
                            bool rename)>
        cloudDocMore;
    Page titleBarMore;
    Page printMode;

    Page help;
    Page printDebug;
    // The host picker runs the kit's picker itself and ends the application after a choice.
    std::function<QFuture<QVariant>()> host;
    std::function<QWidget *(BNTextController *text, std::function<void()> onChanged)> emoji;
    std::function<QWidget *(const ImportDataSourceArgs &args)> importDataSource;
    std::function<QWidget *(const std::optional<DocBean> &docBean, std::optional<FileDocType> singleDocType)>
        addDataFile;
    Page addDataSourceDropdown;
    // Shows the home tab of the main window.
    std::function<void()> jumpToHomeTab;
};

// The application's one set of page builders.
DialogPages &dialogPages();

// The names of the pages that have no builder, in the order DialogPages lists them; empty when every page is
// installed.
[[nodiscard]] QStringList missingDialogPages(const DialogPages &pages = dialogPages());
