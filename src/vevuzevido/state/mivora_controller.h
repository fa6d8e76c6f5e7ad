// The controller of one open label: settings, document import and export, undo snapshots, host actions.
#pragma once

#include "ostrel/label_canvas_controller.h"
#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_font_family.h"
#include "label_document/entity/label_template_storage.h"
#include "label_document/entity/label_unit.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/entity/row_documents.h"
#include "vevuzevido/entity/will_new_node_info.h"
#include "vevuzevido/state/mivora_config.h"
#include "vevuzevido/state/variable_storages_page_controller.h"

#include <QLocale>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// Constructor arguments of MivoraController.
struct MivoraControllerArgs {
    QColor backgroundColor = QColor::fromRgba(0xFFFFFFFF);
    std::shared_ptr<LvImage> backgroundImage = nullptr;
    int columnCount = 1;
    // Folder of downloaded font files.
    QString fontFolder = {};
    QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
    double columnSpacing = 2; // millimetres
    double scale = 3;          // canvas points per millimetre
    bool circular = false;
    std::optional<QString> templateShapeId = std::nullopt;
    QSizeF size = {};          // millimetres
    std::optional<QString> title = std::nullopt;
    MvUnitType unitType = MvUnitType::mm;
    // The clipboard; editors of one window share the list the host passes.
    NodeClipboard copyNodes = nullptr;
    QList<LabelNodePtr> nodes = {};
    int templateQuarterTurns = 0;
};

// Named arguments of MivoraController::updateTemplate; unset members leave the label as it is.
struct MivoraTemplateUpdate {
    std::optional<QColor> backgroundColor = std::nullopt;
    std::shared_ptr<LvImage> backgroundImage = nullptr;
    std::optional<bool> circular = std::nullopt;
    bool isReset = true;
    std::optional<int> quarterTurns = std::nullopt;
    bool removeBackgroundImage = false;
    std::optional<double> scale = std::nullopt;
    std::optional<QSizeF> size = std::nullopt; // millimetres
    std::optional<MvUnitType> unitType = std::nullopt;
};

// Named arguments of MivoraController::importJson.
struct MivoraImportOptions {
    // Names a background picture that has no name of its own (the URL's last path segment).
    QString backgroundImageURL = {};
    // Called once with the font records whose files are missing and can be downloaded.
    std::function<void(const QList<nlohmann::ordered_json> &fonts)> fontsMissing = nullptr;
    // Called once when the document holds legacy records that may look different here.
    std::function<void()> appTips = nullptr;
    // Called once when the document holds what this version does not know (nodes of unknown kinds, counted,
    // or unknown members alone, a count of 0), which the label keeps and a save writes back.
    std::function<void(int count)> nodesDropped = nullptr;
};

// A label document read ahead of its import: the document, or why it cannot be read, and what the import
// tells the user about it. Made by MivoraController::readDocument on any thread.
struct MivoraDocumentRead {
    LabelTemplateStoragePtr storage;
    QString error;
    // The font records whose files are missing and can be downloaded.
    QList<nlohmann::ordered_json> missingFonts;
    // The document holds legacy records that may look different here.
    bool legacyTip = false;
};

// Named arguments of MivoraController::selectionTextStyle; unset members are left as they are.
struct MvSelectionTextStyle {
    bool addChange = true;
    std::optional<bool> bold = std::nullopt;
    std::optional<NodeTextDecoration> decoration = std::nullopt;
    std::optional<LvFontFamily> fontFamily = std::nullopt;
    std::optional<double> fontSize = std::nullopt;
    std::optional<bool> italic = std::nullopt;
    bool removeFamily = false;
    std::optional<bool> reverse = std::nullopt;
};

// The adapter of the property panel for the current selection and the nodes it edits (also attached to
// the adapter).
struct MvAdapterSelection {
    std::shared_ptr<MvBaseAdapter> adapter;
    QList<LabelNodePtr> nodes;
};

class MvTableNode;
class MvTextNode;
class VariableStoragesBar;

class MivoraController : public LabelCanvasController, public MvNodeEditor {
    Q_OBJECT

public:
    // What isEqualTemplate answers.
    enum TemplateComparison { templateChanged = -1, templateUnreadable = 0, templateUnchanged = 1 };

    explicit MivoraController(const MivoraControllerArgs &args = {}, QObject *parent = nullptr);
    ~MivoraController() override;

    // A controller for a stored document (data-source import, data-row views); an in-memory document is
    // copied. Empty with `error` set when the document cannot be read.
    static std::unique_ptr<MivoraController> fromJson(const LabelDocumentInput &document,
                                                      std::shared_ptr<MivoraHost> host = nullptr,
                                                      QString *error = nullptr);


    int columnCount;
    double columnSpacing;
    std::optional<QString> templateShapeId;
    std::optional<QString> title;
    LabelUnit unit;
    std::shared_ptr<MivoraConfig> config;
    // The editor body, set by the editor view before any action needs it.
    QPointer<QObject> bodyContext;
    const QString flyoutTargetKey;
    const QString printAnchorKey;
    std::optional<WillNewNodeInfo> willNewNode;
    bool secondaryButtonDown = false;
    // The text node being edited in place on the canvas.
    std::shared_ptr<MvTextNode> textNodeInEdit;

    // Variables and their bound columns; shared with every document made from the label.
    LvVariableLinks variableLinks;
    LvExcelEntityPtr excel;
    // What the document read last held that this version does not know; written back by every export.
    LabelDocumentKept keptUnknown;

    // Document.
    // Reads the document (text, map or in-memory, which is taken over) and replaces the label with it;
    // answers the read error, or an empty text when the label was replaced.
    QString importJson(const LabelDocumentInput &document, const MivoraImportOptions &options = {});
    // The reading half of importJson, touching no controller: fonts are looked for in fontFolder, and with
    // decodePictures the pictures the document holds are decoded too, so that a large label costs the UI
    // thread only its import (importRead).
    static MivoraDocumentRead readDocument(LabelDocumentInput document, const QString &fontFolder,
                                           bool decodePictures = false);
    QString importRead(const MivoraDocumentRead &read, const MivoraImportOptions &options = {});
    void importStorage(const LabelTemplateStoragePtr &storage, const QString &backgroundImageURL = {});
    void clear(bool checkVariableIds = true);
    // The label as a document holding the live nodes.
    LabelTemplateStoragePtr templateStorage() const;
    // A model copy whose serial nodes and barcodes start counting at the value the editor shows.
    LabelTemplateStoragePtr exportStorage() const;
    QByteArray exportJson() const;
    // Whether a stored document still matches the label: every saved setting and every node.
    int isEqualTemplate(const QByteArray &stored) const;
    int isEqualTemplateMap(const nlohmann::ordered_json &stored) const;
    // What a tab keeps to tell unsaved changes by: the label's document with each text of a picture's size
    // held as its digest, so that a label of large pictures is not kept a second time beside itself.
    QByteArray exportSnapshot() const;
    // The same made of a document written out.
    static QByteArray snapshotOf(const QByteArray &document);
    // isEqualTemplate against such a snapshot (or a whole document): a digest matches only the same text
    // in the same place of the label's document.
    int isEqualSnapshot(const QByteArray &snapshot) const;

    // Label settings; records no undo step.
    void updateTemplate(const MivoraTemplateUpdate &update);
    void updateTemplate(bool isReset = true) override;

    // A name for a new node of the code, unique among that code's node labels.
    QString getDefNodeLabel(NodeCode code, const QString &baseName) const override;
    // The fields the canvas view shows over a text node or a table cell typed into in place.
    std::unique_ptr<MvTextEditField> textEditField(MvTextNode &node) override;
    std::unique_ptr<MvCellEditField> cellEditField(MvTableNode &table, int row, int column,
                                                   const QString &text) override;
    std::shared_ptr<MvBaseAdapter> adapterOfCode(NodeCode code) const;
    MvAdapterSelection curAdapter() const;

    // Undo snapshots: the label's own settings (size, shape, turns, background, columns, title) and the
    // nodes, so that a change of the label settings is a step like any other. The variables and the
    // bound columns are not part of a step.
    void addChangeStack(bool force = false) override { addChangeStack(force, true); }
    void addChangeStack(bool force, bool refreshBar);
    nlohmann::ordered_json snapshotJson() const override;
    bool isCurrentSnapshot(const nlohmann::ordered_json &snapshot) const override;
    void applyChangesStack(const QString &snapshot) override;

    // Printing questions and serial runs.
    bool hasRedColorNode() const;
    bool isIncludeSerialNumber() const;
    void setSerialIndex(int index, bool isUpdate = false);

    // Pointer hooks of the canvas: a press creates the pending new node, or ends an in-place text edit when
    // it lands outside the edited node; a double click on a text node starts editing it in place.
    bool onCanvasPointerDownCustom(const QSinglePointEvent &event) override;
    void onDoubleTapDownNode(const NodePtr &node) override;
    // Empty while a text or a table cell is edited in place: the keys belong to the text field.
    QList<CanvasKeyBinding> keyboardShortcuts() override;
    // After a secondary-button click: the right-click menu at the release point; after a primary click on
    // the one selected table: the table's cell tap.
    void onCanvasPointerUp(const QSinglePointEvent &event) override;
    // A drag that starts on a cell of the one selected table picks a range of its cells (see MvTableNode).
    bool onCanvasDragStartCustom(const QPointF &position) override;
    void onCanvasDragUpdateCustom(const QPointF &position) override;
    void onCanvasDragEndCustom() override;
    // The pending node's cursor, else the move cursor over a node.
    QCursor cursor() const override;
    // Ends an in-place text edit, if one is running.
    void endTextEdit();

    // The node library's paste, then the variable bindings are checked.
    void paste() override;
    // Applies the given text settings to every selected node that has them (text family, the readable
    // text of linear barcodes, tables), notifies, and with addChange records one forced undo step.
    void selectionTextStyle(const MvSelectionTextStyle &style);
    // Every selected node's angle becomes (angle + delta) modulo 360, then one forced undo step.
    void selectionOffsetAngle(double delta);

    // Host actions of the bars and menus; commands for the host are skipped while it is the do-nothing
    // default.
    void onNewNodeBar(NodeCode code, std::optional<WillNewMaterial> material = std::nullopt,
                      std::optional<LvShapeNodeType> shapeType = std::nullopt);
    void onFileNewLabel();
    void onFileOpen();
    void onFileSave();
    void onFileExit();
    void onFileOptions();
    void onFileSaveAs(int index);
    void onFilePrint(QWidget *context);
    void onFileLabelSettings();
    void onTBarLabelSetting() { onFileLabelSettings(); }
    void onFileRecentlyOpened(int index);
    QFuture<QStringList> builderRecentlyOpened();
    QStringList builderHelpItems() const { return {}; }
    void onTBarAddDataSource(QWidget *context, QWidget *anchor);
    void onTBarVariable(QWidget *context) { onVariableSettings(context); }
    // One undo step.
    void onTBarLabelRotate();
    void onTBartUndo() { undo(); }
    void onTBarRedo() { redo(); }
    void onUploadTemplate();

    // Variables and bound columns. A link is always found by name as the first link of that name; a node's
    // id is its key. Only the operations that say so notify listeners.
    LvVariableLinkPtr getVariableLink(const QString &name) const;
    QStringList variableNames() const;
    // Whether some link has at least one of its nodes on the label.
    bool hasVariableLinks() const;
    // Whether bound columns exist and hold at least one column.
    bool hasExcel() const;
    // The label's nodes whose id the link lists, in label order; none without the link or when its ids are
    // empty.
    std::optional<QList<LabelNodePtr>> getVariableNodes(const LvVariableLinkPtr &link) const;
    std::optional<QList<LabelNodePtr>> getVariableNodes(const QString &variable) const;
    // Binds a node to an existing variable, listed among its nodes in the canvas's order; with `create` a
    // missing variable is made for it.
    void addVariableId(const QString &name, const QString &nodeId, bool create = false);
    // Makes the variable (or extends it with the ids it lacks) and binds the nodes of those ids to it.
    void newVariableLink(const QString &name, const QStringList &ids);
    // Unbinds one node; with `varValueToContent` a non-empty value becomes its content. Answers the link,
    // or none when the link or the id was not found. The link stays even without ids.
    LvVariableLinkPtr removeVariableLinkId(const QString &name, const QString &nodeId, bool varValueToContent = false);
    // Deletes a variable: its nodes keep their values as content and its column feeds nothing.
    LvVariableLinkPtr removeVariableLink(const QString &name);
    // Renames a variable, its bound nodes and the column that fed it.
    LvVariableLinkPtr updateVariable(const QString &newName, const LvVariableLinkPtr &link);
    // Sets the value of every node of the variable; nothing (no notification) when it has no nodes.
    void updateVariableValue(const QString &name, const std::optional<QString> &value, bool notify = true);
    // Every node's value by node id, bound or not.
    QMap<QString, std::optional<QString>> getAllVariableValue() const;
    void setAllVariableValue(const QMap<QString, std::optional<QString>> &values, bool notify);
    // Takes variable values and serial positions over from another document of this label (a print
    // record) and notifies; answers the read error, leaving the label unchanged, or an empty text.
    QString importJsonVariableValue(const QByteArray &document);
    // Makes every link list exactly the bound nodes that carry its name; a node missing from its link
    // joins at its end, or, for a scene undo or redo restored, at its place in the canvas's order (where
    // binding puts it).
    void checkNodeVariableIds(bool restored = false);
    void removeExcel();
    // Applies the confirmed answer of the variable list dialog: links missing from it (by uniqueKey) are
    // deleted, bound ones are renamed, the answer becomes the list; notifies.
    void applyVariableSettings(const LvVariableLinks &answer);
    // Shows the variable list dialog and applies its answer; a cancelled dialog changes nothing.
    void onVariableSettings(QWidget *context);

    // Data rows
    // One filled document per data row (empty without a data source) and the row shown on the canvas.
    RowDocuments variableStorages;
    int variableStoragesIndex = 0;
    VariableStoragesPageController variableStoragesPageController;
    // As the bar's last layout computed it; none before the bar was laid out.
    std::optional<int> variableStoragesPageCount;
    // Set by the data-row bar while it exists.
    QPointer<VariableStoragesBar> variableStoragesBar;

    // Takes the bound columns; answers one row document per row (rows that give none are left out), or
    // none, after notifying, when there are no rows. The documents are not kept.
    std::optional<QList<LabelTemplateStoragePtr>> importExcel(const LvExcelEntityPtr &excel,
                                                              const QList<QStringList> &rows);
    // The label filled with one row: serial numbers advanced by the row index, bound nodes showing the
    // cell of their variable's column. None when no column is bound.
    LabelTemplateStoragePtr exportExcelTemplateJson(const QStringList &row, int index);
    // Takes the documents over and shows the first; an empty list changes nothing.
    void importVariableStorages(const RowDocuments &storages, const MivoraImportOptions &options = {});
    // Saves the canvas into the row it leaves, then shows the row.
    void updateVariableStoragesIndex(int index);
    // Rebuilds one row document from the label (default: the live one): its layout, the row's own values
    // (the canvas values for the row on the canvas); it replaces the stored one.
    LabelTemplateStoragePtr applyTemplateChangeToVariableStorages(int index, LabelTemplateStoragePtr label = nullptr);
    // Hands out every row rebuilt from the label as it is when the export starts, one per call to next().
    class VariableStoragesExport {
    public:
        // The next row document, stored back into the controller; none after the last row.
        LabelTemplateStoragePtr next();

    private:
        friend class MivoraController;
        VariableStoragesExport(MivoraController *controller, LabelTemplateStoragePtr label)
            : controller_(controller), label_(std::move(label))
        {
        }
        QPointer<MivoraController> controller_;
        LabelTemplateStoragePtr label_;
        int index_ = 0;
    };
    VariableStoragesExport exportVariableStorages();
    void removeVariableStorages();
    // 100 ms later (one refresh per call) the bar, when it exists, marks every thumbnail stale and rebuilds.
    void updateVariableStoragesBar();
    std::optional<int> variableStoragesPageIndex() const { return variableStoragesPageController.pageIndex(); }

protected:
    void liveStepRecorded() override { updateVariableStoragesBar(); }

private:
    MivoraController(const MivoraControllerArgs &args, QString previousFontFolder, QObject *parent);
    // The label's own settings as an undo step holds them, and their restoration; answers whether the
    // restored settings differ from the label's.
    nlohmann::ordered_json labelSettingsJson() const;
    bool restoreLabelSettings(const nlohmann::ordered_json &settings);
    // The one selected node when it is a table and the topmost node at a viewport point.
    std::shared_ptr<MvTableNode> selectedTableAt(const QPointF &position) const;
    std::shared_ptr<MvTableNode> cellDragTable_;
    static LabelCanvasController::Args baseArgs(const MivoraControllerArgs &args);
    // Whether a host other than the do-nothing default is installed.
    bool hosted() const { return !config->host()->isDefault(); }
    // The label nodes among canvas nodes, in their order.
    static QList<LabelNodePtr> toLabelNodes(const QList<NodePtr> &nodes);
};
