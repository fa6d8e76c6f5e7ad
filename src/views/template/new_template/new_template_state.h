// What one editor tab holds: its record, its editor controller, the host the editor calls with its two
// halves, the bound data source, and the snapshot and settings maps that tell whether the label has unsaved changes.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/app_services.h"
#include "app/utils/event_bus.h"
#include "views/template/data_source/import/import_data_source_bean.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ButtonDelegate;
class MivoraController;
class NewTemplateHost;
class NodeDelegate;

class NewTemplateState {
public:
    NewTemplateState(const AppServices &services, const TemplateBean &templateBean,
                     std::optional<ImportDataSourceBean> dataSourceBean = std::nullopt);
    ~NewTemplateState();
    NewTemplateState(const NewTemplateState &) = delete;
    NewTemplateState &operator=(const NewTemplateState &) = delete;

    // The catalogues its pickers show, the printer it shows, the user it publishes as.
    const AppServices services;
    // The tab's event-bus subscription; inactive until the tab starts.
    EventSubscription subscription;

    // The tab's editor controller; asking before the tab has built it is a programming error (throws
    // std::logic_error).
    MivoraController &controller() const;
    bool hasController() const { return controller_ != nullptr; }
    // Set once; a second controller throws std::logic_error.
    void setController(std::unique_ptr<MivoraController> controller);

    std::shared_ptr<NodeDelegate> nodeDelegate;
    std::shared_ptr<ButtonDelegate> buttonDelegate;
    // What the editor calls: the two above behind one interface.
    std::shared_ptr<NewTemplateHost> host;

    // The tab's record: label settings, saves and fill-page edits change it; the main window finds the
    // tab by it.
    TemplateBean templateBean;
    // The data source whose rows are bound to the label (one filled document per row), or none.
    std::optional<ImportDataSourceBean> dataSourceBean;
    // A data source taken at opening is an unsaved change until a save.
    bool dataSourceChanged = false;
    // The snapshot of the document (MivoraController::exportSnapshot) the unsaved-change test compares
    // against; none until the first load ends.
    std::optional<QString> preEditJson;
    // "title", "column" (integer) and "column_space" (real) of the record as last saved and as last
    // changed; both empty until written.
    QVariantMap oldData;
    QVariantMap newData;
    // The file a plain save writes: the record's file at opening.
    QString filePath;
    // Why the label's stored document could not be read (it then shows empty); while set, a plain save
    // refuses, so neither the stored file nor its cloud copy is overwritten. Save as still works.
    QString unreadable;

private:
    // Last, so that it goes before the delegates its configuration holds.
    std::unique_ptr<MivoraController> controller_;
};
