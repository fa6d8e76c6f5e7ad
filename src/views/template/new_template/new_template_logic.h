// The controller of one editor tab: builds the tab's editor controller from the record, loads the label
// document, keeps the unsaved-change snapshot, asks before the tab closes, and takes records and data rows
// handed over by the fill page and the cloud document page. Registered in the service locator under the
// tab's tag for as long as the tab's view lives.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/cache/settings.h"
#include "print/template_crop_bean.h"
#include "views/template/data_source/import/import_data_source_bean.h"
#include "views/template/new_template/new_template_state.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class LvImage;
class MivoraController;
class QWidget;

class ServiceLocator;

class NewTemplateLogic : public QObject {
    Q_OBJECT
public:
    // Milliseconds after a load or a label-settings change before the snapshot is renewed.
    static constexpr int preEditDelayMs = 300;

    // A save asks about a full cloud until the user chooses, through neverTip, not to be reminded.
    NewTemplateLogic(std::shared_ptr<NewTemplateState> state, QString tag, Setting<SettingForm::flag> neverTip,
                     QObject *parent = nullptr);
    ~NewTemplateLogic() override;

    // The logic of the tab with that tag in the locator its page was handed, or none.
    static NewTemplateLogic *of(const ServiceLocator &locator, const QString &tag);

    NewTemplateState &state() const { return *state_; }
    const QString &tag() const { return tag_; }
    // The tab's editor controller (throws std::logic_error before onInit).
    MivoraController &controller() const;
    // The label is bound to spreadsheet columns and the tab holds their data source.
    bool isLinkDataSource() const;

    // --- Life of the tab ---
    // Builds the controller at once, starts loading the document and the local-row lookup, subscribes
    // to the event bus.
    void onInit();
    // Cancels the subscription and drops the data source.
    void onClose();

    // --- Editor controller and document ---
    // Builds the controller (done when this returns), then loads the document and takes the snapshot.
    QFuture<void> initMivoraController();
    // The label background: bytes when given, else nothing, a local file, a network SVG or a network image.
    std::shared_ptr<LvImage> templateBackgroundImage(const std::optional<QByteArray> &bytes, const QString &text) const;
    // Bound data rows, else the stored document, else the cloud copy, else an empty label.
    QFuture<void> loadJsonData();
    // Takes the snapshot 300 ms later when the tab has none yet; a label-settings change keeps the one it has,
    // so the change counts as unsaved.
    QFuture<void> configPreEditJson();
    // Ties a private cloud template to its local database row.
    QFuture<void> checkLocal();

    // --- Unsaved changes and closing ---
    void writeOldData();
    void writeNewData();
    // True when the tab has no unsaved changes.
    bool isOld() const;
    // True when closing the tab would lose something: unsaved changes, or data rows bound since the last save.
    bool needsSaving() const;
    // Asks to save when closing would lose something: "Save" goes on when the save succeeded, "Don't save"
    // goes on without it, "Cancel" or a dismissed question stays. With denyUnable "Don't save" is not offered.
    QFuture<bool> checkSaveBack(bool denyUnable = false);
    // Asks before the tab is removed; on true it announces the closed record to the fill page.
    QFuture<bool> templateClosed();

    // --- Records and data rows handed over ---
    // Applies a record edited on the fill page.
    QFuture<void> onEdit(const TemplateBean &templateBean);
    // Binds the rows of a data source chosen on the cloud document page; an empty list changes nothing.
    void loadVariableStorages(const ImportDataSourceBean &dataSourceBean);
    // A label saved while bound binds the same rows of its document again, read anew, when it opens from its
    // file; the user is told when they cannot be read.
    QFuture<void> restoreDataSource();
    // Writes customized and variables of a record from the controller's variable links.
    void changeVars(TemplateBean &templateBean) const;

    // --- Saving ---
    // The plain save with its checks, the loading overlay and the result message; true when saved.
    QFuture<bool> onSave();
    // Writes file and database row and fires the events; no message on a database or file failure.
    // Refuses (false) while the label's stored document could not be read. A path that is not the file of
    // this label is claimed first, so a file another save or program made meanwhile is never written over
    // (false, with nameTaken()).
    QFuture<bool> saveData(QString path);
    // Whether the last saveData stopped because another save had taken its file name.
    bool nameTaken() const { return nameTaken_; }
    // What the user is told of a label whose stored document could not be read, with the reader's reason.
    static QString unreadableMessage(const QString &reason);
    // True when the save must stop: the title clashes with another local template and the user
    // declined the proposed title.
    QFuture<bool> checkLocalTitleRepeat(QString folder);
    // The first free title "X(2)", "X(2)(2)", ... whose document file is not in the folder; for a title cut in
    // its file name, the first free "X…(n)" numbered within the cut.
    static QString renameTitle(const QString &title, const QString &folder);
    // Shows the cloud quota warning when this save would make a new cloud template and none is left.
    QFuture<void> checkCloudNumOver();
    QFuture<void> onSaveAsLocal();
    QFuture<void> onSaveAsNet();
    // Kind 1 JPEG, 2 PDF, any other PNG.
    QFuture<void> onSaveAsFile(int kind);
    // Uploads background, cover and document and registers a new cloud template with a local copy; the
    // stored record, or none.
    QFuture<std::optional<TemplateBean>> saveDataToNet(TemplateBean copy);
    QFuture<void> saveAsDataToNetLocal(std::shared_ptr<TemplateBean> copy);
    QFuture<bool> checkDocNum();
    // A one-page PDF of the picture, the page as many points as the picture has pixels.
    QByteArray imageToPdf(const QByteArray &png) const;
    // The cover and, with needPrint, the print image of the document at the resolution of the tab's label
    // size; fails when the document cannot be rendered.
    QFuture<TemplateCropBean> getTemplateImage(QByteArray json, bool needPrint = true) const;
    // Replaces this tab by a tab of the record.
    void openOne(const TemplateBean &templateBean);

    // --- Tab actions ---
    // Print: the print-mode menu for a label with variables and no data source, else the preview of its
    // kind (data rows, serial numbers or one label) with a copy of the record holding its images.
    QFuture<void> onPrint(QWidget *context);
    // Publish: the publishing dialog with such a copy, for a user who may publish.
    QFuture<void> onUpload();

signals:
    // The tab's view rebuilds (the data-source flag, the data-row bar, the tab title).
    void updateUI();

private:
    void onEvent(const BusMessage &message);
    void applyUnit();

    // The message of a plain save that wrote its file and row: saved, at once; later, when its upload did not
    // get through, that the cloud copy follows.
    QFuture<void> tellSaved();
    // Whether the path is the file this label was read from or last saved to.
    bool ownFile(const QString &path) const;

    std::shared_ptr<NewTemplateState> state_;
    const QString tag_;
    const Setting<SettingForm::flag> cloudSaveNeverTip_;
    bool nameTaken_ = false;
    // Why the last saveData did not write its file, and the file it could not write, for the message of the save.
    QString failure_;
    QString failedPath_;
    // The answer of the upload the last saveData handed to the queue, for the message of the save.
    std::optional<QFuture<bool>> upload_;
};
