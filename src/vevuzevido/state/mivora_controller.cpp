#include "vevuzevido/state/mivora_controller.h"

#include "canvas/long_text_digests.h"
#include "json_input/json_input.h"
#include "ostrel/barcode_node.h"
#include "ostrel/image_node.h"
#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_serial_number_type_wrapper.h"
#include "ostrel/lv_table_node.h"
#include "ostrel/text_node.h"
#include "vevuzevido/entity/mv_base_adapter.h"
#include "label_document/entity/mv_node_helpers.h"
#include "vevuzevido/localizations/editor_string_tables.h"
#include "vevuzevido/state/mivora_key_bindings.h"
#include "vevuzevido/state/mivora_log.h"
#include "vevuzevido/state/mivora_pointer_cursor.h"
#include "vevuzevido/state/mv_label_settings.h"
#include "vevuzevido/state/mv_undo_step.h"
#include "vevuzevido/views/label_canvas_mous_right_items.h"
#include "label_document/nodes/mv_table_node.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/nodes/table_cell_field.h"
#include "vevuzevido/views/nodes/text_node_field.h"

#include <QSinglePointEvent>

#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace mivora_controller_detail {

constexpr QRgb kOpaqueRed = 0xFFFF0000;
constexpr int kMaxLabelNumber = 9999;

QList<NodePtr> toNodes(const QList<LabelNodePtr> &labelNodes)
{
    QList<NodePtr> result;
    result.reserve(labelNodes.size());
    for (const auto &node : labelNodes)
        result.append(node);
    return result;
}

// A record written by an older app whose turned or variable-bound content may look different here.
bool isLegacyRecordWorthATip(const Json &record)
{
    bool legacy = false;
    const auto version = record.find("version");
    if (version != record.end() && version->is_string()) {
        bool ok = false;
        const int number = QString::fromStdString(version->get<std::string>()).toInt(&ok);
        legacy = ok && number < 3;
    }
    const auto device = record.find("device");
    if (device != record.end() && device->is_string())
        legacy = legacy || *device == "android" || *device == "iOS";
    if (!legacy)
        return false;
    const auto turns = record.find("quarter_turns");
    const bool turned = turns != record.end() && turns->is_number_integer() && turns->get<int>() != 0;
    const auto linked = record.find("is_link_variable");
    return turned || (linked != record.end() && linked->is_boolean() && linked->get<bool>());
}

bool carriesSerial(NodeCode code)
{
    return code == NodeCode::serialNumber || code == NodeCode::barcode || code == NodeCode::qrcode;
}

// The node as a document written out holds it: a serial number or code shown at a later serial index (the data
// row on the canvas) counts from the value it shows, at index 0. None when the node stands there already.
LabelNodePtr atSerialStart(const NodePtr &slot)
{
    const auto node = std::dynamic_pointer_cast<LabelCanvasNode>(slot);
    // Most nodes stand at index 0 and stay as they are: their JSON is not made for every printed row.
    if (!node || !carriesSerial(node->code()) || node->serialIndexOf() == 0)
        return nullptr;
    Json record = node->toJson();
    const std::int64_t index = record.value("serial_index", std::int64_t(0));
    const auto serial = record.find("serial");
    if (index == 0 || serial == record.end() || !serial->is_string())
        return nullptr;
    const QString text = QString::fromStdString(serial->get<std::string>());
    const std::int64_t interval = record.value("interval", std::int64_t(1));
    const auto type = LabelJsonUtil::readEnum<LvSerialNumberType>(LabelJsonUtil::readText(record, "serial_type"))
                          .value_or(LvSerialNumberType::radix_10);
    const auto advanced =
        LvSerialNumberTypeWrapper::forType(type).compute.increase(text, interval * index, int(text.size()));
    record["serial"] = (advanced.ok() ? advanced.text : text).toStdString();
    record["serial_index"] = 0;
    LabelNodePtr moved = MvNodeHelpers::fromJson(record);
    if (!moved || moved->code() == NodeCode::unknown)
        return nullptr;
    moved->dispose();
    return moved;
}

} // namespace mivora_controller_detail

using namespace mivora_controller_detail;

QList<LabelNodePtr> MivoraController::toLabelNodes(const QList<NodePtr> &nodes)
{
    QList<LabelNodePtr> result;
    result.reserve(nodes.size());
    for (const auto &node : nodes) {
        if (auto labelNode = std::dynamic_pointer_cast<LabelCanvasNode>(node))
            result.append(labelNode);
    }
    return result;
}

LabelCanvasController::Args MivoraController::baseArgs(const MivoraControllerArgs &args)
{
    LabelCanvasController::Args base;
    base.backgroundColor = args.backgroundColor;
    base.backgroundImage = args.backgroundImage;
    base.copyNodes = args.copyNodes;
    base.fontDirectory = args.fontFolder;
    base.locale = args.locale;
    // An arrow key moves the selection by one millimetre.
    base.arrowStep = args.scale;
    base.unitScale = args.scale;
    base.nodes = toNodes(args.nodes);
    base.circular = args.circular;
    base.quarterTurns = args.templateQuarterTurns;
    base.size = args.size;
    return base;
}

MivoraController::MivoraController(const MivoraControllerArgs &args, QObject *parent)
    : MivoraController(args, LabelCanvasController::lastFontDirectory, parent)
{
}

MivoraController::MivoraController(const MivoraControllerArgs &args, QString previousFontFolder,
                                   QObject *parent)
    : LabelCanvasController(baseArgs(args), parent),
      columnCount(args.columnCount), columnSpacing(args.columnSpacing), templateShapeId(args.templateShapeId),
      title(args.title), unit(LabelUnit::fromType(args.unitType)), config(std::make_shared<MivoraConfig>()),
      flyoutTargetKey(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      printAnchorKey(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Thumbnail and import controllers have no font folder; they must not take the editors' one away.
    if (args.fontFolder.isEmpty())
        LabelCanvasController::lastFontDirectory = previousFontFolder;
    EditorLocalizationsString::registerEditorLanguages(args.locale);
    // The engine's first snapshot was taken before the label's settings were there to go in it.
    initNodesStack();
}

MivoraController::~MivoraController() = default;

std::unique_ptr<MivoraController> MivoraController::fromJson(const LabelDocumentInput &document, std::shared_ptr<MivoraHost> host,
                                                             QString *error)
{
    const LabelDocumentRead read = LabelTemplateStorage::read(document);
    if (!read) {
        if (error)
            *error = read.error;
        return nullptr;
    }
    const bool inMemory = std::holds_alternative<LabelTemplateStoragePtr>(document);
    const LabelTemplateStoragePtr storage = inMemory ? read.storage->copy(false) : read.storage;
    const LabelTemplateSchema &schema = storage->schema();
    MivoraControllerArgs args;
    args.backgroundColor = schema.backgroundColor;
    args.backgroundImage = schema.backgroundImage;
    args.columnCount = schema.columnCount.value_or(1);
    args.columnSpacing = schema.columnSpacing.value_or(2);
    args.scale = schema.scale;
    args.circular = schema.circular;
    args.templateShapeId = schema.templateShapeId;
    args.size = schema.size / schema.scale;
    args.title = schema.title;
    args.templateQuarterTurns = schema.quarterTurns;
    // The strings in use stay current: the new controller reports their locale.
    const LabelStringTable &strings = LabelLocalizationsDelegate::currentString();
    const QString language = strings.value(QStringLiteral("language_code"), QStringLiteral("en"));
    const QString country = strings.value(QStringLiteral("country_code"));
    args.locale = QLocale(country.isEmpty() ? language : language + QLatin1Char('_') + country);
    args.nodes = storage->labelNodes();
    auto controller = std::make_unique<MivoraController>(args);
    controller->config = std::make_shared<MivoraConfig>(std::move(host));
    controller->variableLinks = schema.variableLinks;
    controller->excel = schema.excel;
    return controller;
}

QString MivoraController::importJson(const LabelDocumentInput &document, const MivoraImportOptions &options)
{
    return importRead(readDocument(document, fontDirectory), options);
}

MivoraDocumentRead MivoraController::readDocument(LabelDocumentInput document, const QString &fontFolder,
                                                  bool decodePictures)
{
    MivoraDocumentRead result;
    Json map;
    if (const auto *storage = std::get_if<LabelTemplateStoragePtr>(&document)) {
        if (!*storage) {
            result.error = QStringLiteral("no document");
            return result;
        }
        map = (*storage)->toJson();
    } else if (auto *text = std::get_if<QByteArray>(&document)) {
        QString error;
        map = JsonInput::parse(*text, &error);
        // A text given up to the read goes once parsed, before the nodes take their own copies of it.
        *text = QByteArray();
        // Where the text stops being JSON tells a truncated file from a damaged one.
        if (map.is_discarded()) {
            result.error = QStringLiteral("the document is not JSON (%1)").arg(error);
            return result;
        }
    } else {
        map = std::move(std::get<Json>(document));
    }

    QList<Json> &missingFonts = result.missingFonts;
    const auto checkFont = [&](const Json &fontRecord) {
        if (!fontRecord.is_object())
            return;
        try {
            LvFontFamily font = LvFontFamily::fromJson(fontRecord);
            if (font.isSystem || font.existsSyncPath(fontFolder).value_or(true))
                return;
            const QString url = font.downloadUrl.value_or(QString());
            if (url.isEmpty())
                return;
            const bool listed = std::any_of(missingFonts.begin(), missingFonts.end(), [&](const Json &known) {
                return QString::fromStdString(known.value("download_url", std::string())) == url;
            });
            if (!listed)
                missingFonts.append(fontRecord);
        } catch (const std::exception &) {
            // The document read below reports a malformed font record.
        }
    };
    const auto templates = map.is_object() ? map.find("templates") : map.end();
    if (templates != map.end() && templates->is_array()) {
        for (const auto &record : *templates) {
            if (!record.is_object())
                continue;
            checkFont(record.value("lv_font_family", Json()));
            const auto rows = record.find("row_data_source");
            if (rows != record.end() && rows->is_array()) {
                for (const auto &row : *rows) {
                    const auto cells = row.is_object() ? row.find("children") : row.end();
                    if (cells == row.end() || !cells->is_array())
                        continue;
                    for (const auto &cell : *cells)
                        checkFont(cell.is_object() ? cell.value("lv_font_family", Json()) : Json());
                }
            }
            result.legacyTip = result.legacyTip || isLegacyRecordWorthATip(record);
        }
    }

    LabelDocumentRead read = std::holds_alternative<LabelTemplateStoragePtr>(document)
                                 ? LabelTemplateStorage::read(document)
                                 : LabelTemplateStorage::read(std::move(map));
    if (!read) {
        result.error = read.error;
        return result;
    }
    if (decodePictures)
        for (const LabelNodePtr &node : read.storage->labelNodes())
            if (auto *image = dynamic_cast<ImageNode *>(node.get()))
                image->decodeAhead();
    result.storage = std::move(read.storage);
    return result;
}

QString MivoraController::importRead(const MivoraDocumentRead &read, const MivoraImportOptions &options)
{
    if (!read.missingFonts.isEmpty() && options.fontsMissing)
        options.fontsMissing(read.missingFonts);
    if (read.legacyTip && options.appTips)
        options.appTips();
    if (!read.storage)
        return read.error.isEmpty() ? QStringLiteral("no document") : read.error;
    if (!read.storage->kept.isEmpty() && options.nodesDropped)
        options.nodesDropped(read.storage->droppedNodes());
    importStorage(read.storage, options.backgroundImageURL);
    return {};
}

void MivoraController::importStorage(const LabelTemplateStoragePtr &storage, const QString &backgroundImageURL)
{
    const LabelTemplateSchema &schema = storage->schema();
    canvasSize = schema.size;
    unitScale = schema.scale;
    circular = schema.circular;
    quarterTurns = schema.quarterTurns;
    backgroundColor = schema.backgroundColor;
    variableLinks = schema.variableLinks;
    excel = schema.excel;
    keptUnknown = storage->kept;
    if (schema.columnCount)
        columnCount = *schema.columnCount;
    if (schema.columnSpacing)
        columnSpacing = *schema.columnSpacing;
    if (schema.templateShapeId)
        templateShapeId = schema.templateShapeId;
    if (schema.title)
        title = schema.title;
    backgroundImage = schema.backgroundImage;
    if (backgroundImage && !backgroundImageURL.isEmpty() && !backgroundImage->name) {
        const QString segment = QUrl(backgroundImageURL).path().section(QLatin1Char('/'), -1);
        auto named = std::make_shared<LvImage>(*backgroundImage);
        named->name = segment;
        named->path = segment;
        backgroundImage = named;
    }
    endTextEdit();
    deselectAll(true);
    InfiniteCanvasController::clear();
    addAll(storage->templates, false);
    initNodesStack();
    zoomReset();
    checkNodeVariableIds();
}

void MivoraController::clear(bool checkVariableIds)
{
    InfiniteCanvasController::clear();
    if (checkVariableIds)
        checkNodeVariableIds();
}

LabelTemplateStoragePtr MivoraController::templateStorage() const
{
    auto storage = std::make_shared<LabelTemplateStorage>();
    LabelTemplateSchema &schema = storage->schema();
    schema.size = canvasSize;
    schema.scale = unitScale;
    schema.circular = circular;
    schema.quarterTurns = quarterTurns;
    schema.backgroundImage = backgroundImage;
    schema.backgroundColor = backgroundColor.value_or(QColor::fromRgba(0xFFFFFFFF));
    schema.device = TargetPlatform::windows;
    schema.version = QString::fromLatin1(LabelTemplateSchema::documentVersion);
    schema.columnCount = columnCount;
    schema.columnSpacing = columnSpacing;
    schema.templateShapeId = templateShapeId;
    schema.title = title;
    schema.variableLinks = variableLinks;
    schema.excel = excel;
    storage->templates = nodes;
    storage->kept = keptUnknown;
    return storage;
}

LabelTemplateStoragePtr MivoraController::exportStorage() const
{
    LabelTemplateStoragePtr storage = templateStorage()->copy(true);
    for (auto &slot : storage->templates) {
        if (LabelNodePtr moved = atSerialStart(slot))
            slot = moved;
    }
    return storage;
}

QByteArray MivoraController::exportJson() const
{
    return exportStorage()->toJsonText();
}

QByteArray MivoraController::exportSnapshot() const
{
    Json document;
    {
        LongTextDigests::Scope digests;
        document = exportStorage()->toDocumentJson();
    }
    LongTextDigests::digest(document);
    return QByteArray::fromStdString(document.dump());
}

QByteArray MivoraController::snapshotOf(const QByteArray &document)
{
    Json map = JsonInput::parse(document);
    if (map.is_discarded())
        return document;
    LongTextDigests::digest(map);
    return QByteArray::fromStdString(map.dump());
}

int MivoraController::isEqualSnapshot(const QByteArray &snapshot) const
{
    Json map = JsonInput::parse(snapshot);
    if (map.is_discarded() || !map.is_object())
        return templateChanged;
    if (LongTextDigests::holdsDigest(map)) {
        // A digest stands for one text only: the live document's long texts put back exactly the snapshot's,
        // and a text the label no longer holds leaves its digest unrestored, a change.
        Json live = exportStorage()->toDocumentJson();
        LongTextDigests::Texts texts;
        LongTextDigests::digest(live, &texts);
        if (!LongTextDigests::restore(map, texts))
            return templateChanged;
    }
    return isEqualTemplateMap(map);
}

int MivoraController::isEqualTemplate(const QByteArray &stored) const
{
    return isEqualTemplateMap(JsonInput::parse(stored));
}

int MivoraController::isEqualTemplateMap(const Json &map) const
{
    if (map.is_discarded() || !map.is_object())
        return templateChanged;
    const auto templates = map.find("templates");
    const auto schemaMap = map.find("schema");
    if (templates == map.end() || !templates->is_array() || schemaMap == map.end() || !schemaMap->is_object())
        return templateChanged;
    LabelTemplateSchema schema;
    try {
        schema = LabelTemplateSchema::fromJson(*schemaMap);
    } catch (const std::exception &) {
        return templateChanged;
    }
    const bool sameLinks = std::equal(schema.variableLinks.begin(), schema.variableLinks.end(), variableLinks.begin(),
                                      variableLinks.end(), [](const auto &a, const auto &b) { return *a == *b; });
    const bool sameExcel = (!schema.excel && !excel) || (schema.excel && excel && *schema.excel == *excel);
    // On a later data row the canvas holds serial numbers and codes at that row's index, a saved document at the
    // value they show and index 0: the nodes are compared as a save writes them.
    const auto asSaved = [](const NodePtr &node) -> NodePtr { return atSerialStart(node); };
    // What the label keeps only to write it back (elements of unknown kinds, unknown members) is not shown or
    // edited: it is left out of the stored list as a save put it in, and a difference in it is a change.
    Json storedNodes;
    const Json *compared = &*templates;
    if (!keptUnknown.nodeMembers.isEmpty() || !keptUnknown.unknownNodes.isEmpty()) {
        storedNodes = *templates;
        const auto written = [&asSaved](const NodePtr &node) {
            // Only which members the node writes matters here: its pictures' texts are left out.
            LongTextDigests::Scope shapeOnly(nullptr, LongTextDigests::Scope::Long::mark);
            const NodePtr saved = asSaved(node);
            return (saved ? saved : node)->toJson();
        };
        if (!keptUnknown.takeOut(storedNodes, nodes, written))
            return templateChanged;
        compared = &storedNodes;
    }
    const bool same = schema.size == canvasSize && schema.scale == unitScale && schema.circular == circular &&
                      schema.quarterTurns == quarterTurns &&
                      MvLabelSettings::samePicture(schema.backgroundImage, backgroundImage) &&
                      schema.backgroundColor.rgba() == backgroundColor.value_or(QColor::fromRgba(0xFFFFFFFF)).rgba() &&
                      schema.columnCount.value_or(columnCount) == columnCount &&
                      schema.columnSpacing.value_or(columnSpacing) == columnSpacing &&
                      schema.templateShapeId == templateShapeId && schema.title == title && sameLinks && sameExcel &&
                      isEqualNodes(*compared, asSaved);
    return same ? templateUnchanged : templateChanged;
}

void MivoraController::updateTemplate(const MivoraTemplateUpdate &update)
{
    if (update.scale)
        unitScale = *update.scale;
    if (update.backgroundImage)
        backgroundImage = update.backgroundImage;
    if (update.removeBackgroundImage)
        backgroundImage = nullptr;
    if (update.unitType)
        unit = LabelUnit::fromType(*update.unitType);
    if (update.circular) {
        circular = *update.circular;
        if (circular && !update.size) {
            const double side = std::max(canvasSize.width(), canvasSize.height());
            canvasSize = QSizeF(side, side);
        }
    }
    if (update.backgroundColor)
        backgroundColor = *update.backgroundColor;
    if (update.quarterTurns) {
        if ((*update.quarterTurns - quarterTurns) % 2 != 0)
            canvasSize.transpose();
        quarterTurns = *update.quarterTurns;
    }
    if (update.size)
        canvasSize = *update.size * unitScale;
    InfiniteCanvasController::updateTemplate(update.isReset);
    if (update.isReset)
        notifyListeners();
}

void MivoraController::updateTemplate(bool isReset)
{
    updateTemplate(MivoraTemplateUpdate{.isReset = isReset});
}

std::unique_ptr<MvTextEditField> MivoraController::textEditField(MvTextNode &node)
{
    return std::make_unique<TextNodeField>(node);
}

std::unique_ptr<MvCellEditField> MivoraController::cellEditField(MvTableNode &table, int row, int column,
                                                                 const QString &text)
{
    return std::make_unique<TableCellEditField>(table, row, column, text);
}

QString MivoraController::getDefNodeLabel(NodeCode code, const QString &baseName) const
{
    QSet<QString> used;
    for (const auto &node : toLabelNodes(nodes)) {
        if (node->code() == code && node->label)
            used.insert(*node->label);
    }
    if (!used.contains(baseName))
        return baseName;
    for (int number = 1; number <= kMaxLabelNumber; ++number) {
        const QString candidate = baseName + QString::number(number);
        if (!used.contains(candidate))
            return candidate;
    }
    return baseName + QString::number(kMaxLabelNumber);
}

std::shared_ptr<MvBaseAdapter> MivoraController::adapterOfCode(NodeCode code) const
{
    for (const auto &entry : config->adapters()) {
        if (entry.code == code)
            return entry.adapter;
    }
    return nullptr;
}

MvAdapterSelection MivoraController::curAdapter() const
{
    const QList<LabelNodePtr> selected = toLabelNodes(selection());
    if (selected.isEmpty())
        return {};
    const NodeCode code = selected.front()->code();
    if (selected.size() > 1) {
        if (code == NodeCode::image)
            return {};
        const bool sameCode = std::all_of(selected.begin(), selected.end(),
                                          [code](const LabelNodePtr &node) { return node->code() == code; });
        if (!sameCode)
            return {};
    }
    auto adapter = adapterOfCode(code);
    if (!adapter)
        return {};
    // The panel edits what it finds on its adapter.
    adapter->selectedNodes = selected;
    return {adapter, selected};
}

void MivoraController::addChangeStack(bool force, bool refreshBar)
{
    if (!recordStep(force))
        return;
    qCDebug(lcEditor).noquote().nospace() << "addChangeStack -- isForce = " << (force ? "true" : "false");
    if (refreshBar)
        updateVariableStoragesBar();
}

Json MivoraController::labelSettingsJson() const
{
    return MvLabelSettings::of(*this).toJson();
}

bool MivoraController::restoreLabelSettings(const Json &settings)
{
    const MvLabelSettings current = MvLabelSettings::of(*this);
    if (!settings.is_object() || settings == current.toJson())
        return false;
    MvLabelSettings::fromJson(settings, current).applyTo(*this);
    return true;
}

Json MivoraController::snapshotJson() const
{
    return MvUndoStep::make(labelSettingsJson(), nodesJson());
}

bool MivoraController::isCurrentSnapshot(const Json &snapshot) const
{
    return MvUndoStep::holds(snapshot, labelSettingsJson(), [this](const Json &nodes) { return isEqualNodes(nodes); });
}

void MivoraController::applyChangesStack(const QString &snapshot)
{
    const std::optional<MvUndoStep::Read> step = MvUndoStep::read(snapshot);
    if (!step)
        return;
    endTextEdit();
    const int turns = quarterTurns;
    const bool settingsChanged = step->labelSettings && restoreLabelSettings(*step->labelSettings);
    // A turn undone or redone fits the view again, as the turn itself did.
    if (settingsChanged)
        InfiniteCanvasController::updateTemplate(quarterTurns != turns);
    replaceScene(step->nodes);
    checkNodeVariableIds(true);
    if (settingsChanged) {
        // The tab's template record follows the label as it does after a change in the settings.
        if (config && hosted())
            config->host()->templateSettingsChange(*this);
    }
}

bool MivoraController::hasRedColorNode() const
{
    for (const auto &node : toLabelNodes(nodes)) {
        const auto *table = dynamic_cast<const MvTableNode *>(node.get());
        if (table ? table->hasRedColor() : node->color().rgba() == kOpaqueRed)
            return true;
    }
    return false;
}

bool MivoraController::isIncludeSerialNumber() const
{
    for (const auto &node : toLabelNodes(nodes)) {
        if (node->code() == NodeCode::serialNumber)
            return true;
        if ((node->code() == NodeCode::barcode || node->code() == NodeCode::qrcode) &&
            node->toJson().value("content_type", Json()) == "number")
            return true;
    }
    return false;
}

void MivoraController::setSerialIndex(int index, bool isUpdate)
{
    // Each node is marked changed: the canvas copies a node's kept picture until its change count moves on.
    for (const auto &node : toLabelNodes(nodes)) {
        node->setSerialIndex(index);
        node->markChanged();
    }
    if (isUpdate)
        notifyListeners();
}

bool MivoraController::onCanvasPointerDownCustom(const QSinglePointEvent &event)
{
    secondaryButtonDown = event.buttons() == Qt::RightButton;
    if (willNewNode && !secondaryButtonDown) {
        const WillNewNodeInfo info = *willNewNode;
        const auto disarm = [guard = QPointer<MivoraController>(this)] {
            if (!guard)
                return;
            guard->willNewNode.reset();
            guard->notifyListeners();
        };
        if (const auto adapter = adapterOfCode(info.code)) {
            QFuture<LabelNodePtr> added = adapter->addNode(*this, info);
            if (added.isFinished())
                disarm();
            else
                added.then(this, [disarm](LabelNodePtr) { disarm(); });
        } else {
            disarm();
        }
        return true;
    }
    if (!textNodeInEdit)
        return false;
    if (checkLocalPosition(event.position()) != std::optional<QString>(textNodeInEdit->key))
        endTextEdit();
    return false;
}

void MivoraController::onDoubleTapDownNode(const NodePtr &node)
{
    // Date/time and serial-number nodes are text nodes too, but only plain text is typed in place.
    if (!node || typeid(*node) != typeid(MvTextNode))
        return;
    auto text = std::static_pointer_cast<MvTextNode>(node);
    if (textNodeInEdit && textNodeInEdit != text)
        endTextEdit();
    text->startDoubleTapEdit();
    textNodeInEdit = text;
}

QList<CanvasKeyBinding> MivoraController::keyboardShortcuts()
{
    if (MivoraKeyBindings::keyboardTakenInPlace(*this))
        return {};
    return LabelCanvasController::keyboardShortcuts() + MivoraKeyBindings::bindings(*this);
}

void MivoraController::onCanvasPointerUp(const QSinglePointEvent &event)
{
    if (secondaryButtonDown) {
        LabelCanvasMousRightItems::show(*this, event.globalPosition().toPoint());
        return;
    }
    // A click (not a drag) on the one selected table goes on to the cell under it.
    if (!dragStart) {
        if (const auto table = selectedTableAt(event.position()))
            table->onCanvasTap(toLocal(event.position()));
    }
}

std::shared_ptr<MvTableNode> MivoraController::selectedTableAt(const QPointF &position) const
{
    if (selectionLength() != 1 || checkLocalPosition(position) != selection().first()->key)
        return nullptr;
    return std::dynamic_pointer_cast<MvTableNode>(selection().first());
}

bool MivoraController::onCanvasDragStartCustom(const QPointF &position)
{
    const auto table = selectedTableAt(position);
    if (!table || !table->onCanvasPanStart(toLocal(position)))
        return false;
    cellDragTable_ = table;
    return true;
}

void MivoraController::onCanvasDragUpdateCustom(const QPointF &position)
{
    if (cellDragTable_)
        cellDragTable_->onCanvasPanUpdate(toLocal(position));
}

void MivoraController::onCanvasDragEndCustom()
{
    if (const auto table = std::exchange(cellDragTable_, nullptr))
        table->onCanvasPanEnd();
}

QCursor MivoraController::cursor() const
{
    return MivoraPointerCursor::cursorFor(*this);
}

void MivoraController::endTextEdit()
{
    if (const auto text = std::exchange(textNodeInEdit, nullptr))
        text->endEdit();
}

void MivoraController::paste()
{
    LabelCanvasController::paste();
    checkNodeVariableIds();
}

void MivoraController::selectionTextStyle(const MvSelectionTextStyle &style)
{
    const QList<NodePtr> selected = selection();
    if (selected.isEmpty())
        return;
    for (const auto &node : selected) {
        if (auto *text = dynamic_cast<TextNode *>(node.get())) {
            if (style.fontFamily)
                text->lvFontFamily = std::make_shared<LvFontFamily>(*style.fontFamily);
            if (style.removeFamily)
                text->lvFontFamily = nullptr;
            if (style.fontSize)
                text->fontSize = *style.fontSize;
            if (style.bold)
                text->bold = *style.bold;
            if (style.italic)
                text->italic = *style.italic;
            if (style.decoration)
                text->decoration = *style.decoration;
            if (style.reverse)
                text->reverse = *style.reverse;
            // Laid out before the step is recorded, with the narrowest box measured again for wider or
            // narrower glyphs, as the node is when undo or redo reads it back.
            if (auto *laid = dynamic_cast<LvTextNode *>(text)) {
                if (style.bold || style.italic)
                    laid->minTextWidth.reset();
                laid->init();
            }
        } else if (auto *barcode = dynamic_cast<BarcodeNode *>(node.get());
                   barcode && barcode->code() == NodeCode::barcode) {
            // Only a linear barcode has a readable text line.
            if (style.fontFamily)
                barcode->fontFamily = *style.fontFamily;
            if (style.removeFamily)
                barcode->fontFamily = std::nullopt;
            if (style.fontSize)
                barcode->fontHeight = *style.fontSize;
        } else if (auto *table = dynamic_cast<LvTableNode *>(node.get())) {
            LvTableNode::TextStyleChanges changes;
            if (style.fontFamily)
                changes.lvFontFamily = std::make_shared<LvFontFamily>(*style.fontFamily);
            changes.removeFontFamily = style.removeFamily;
            changes.textSize = style.fontSize;
            changes.textBold = style.bold;
            changes.textItalic = style.italic;
            changes.textDecoration = style.decoration;
            table->updateTextStyle(changes);
        }
    }
    notifyListeners();
    if (style.addChange)
        addChangeStack(true);
}

void MivoraController::selectionOffsetAngle(double delta)
{
    const QList<NodePtr> selected = selection();
    if (selected.isEmpty())
        return;
    for (const auto &node : selected) {
        double angle = std::fmod(node->angle + delta, 360.0);
        if (angle < 0)
            angle += 360.0;
        node->angle = angle;
    }
    notifyListeners();
    addChangeStack(true);
}

void MivoraController::onNewNodeBar(NodeCode code, std::optional<WillNewMaterial> material,
                                    std::optional<LvShapeNodeType> shapeType)
{
    const auto arm = [this, code, material, shapeType](std::optional<WillNewNodeInfo> info) {
        if (!info) {
            if (code == NodeCode::material || code == NodeCode::symbol) {
                if (material)
                    info = WillNewNodeInfo{.code = code, .material = material};
            } else if (code == NodeCode::path) {
                if (shapeType)
                    info = WillNewNodeInfo{.code = code, .shapeType = shapeType};
            } else if (code != NodeCode::image) {
                info = WillNewNodeInfo{.code = code};
            }
        }
        willNewNode = info;
        notifyListeners();
    };
    QFuture<std::optional<WillNewNodeInfo>> answer = config->host()->onPressedNewNodeBar(code, *this);
    if (answer.isFinished())
        arm(answer.result());
    else
        answer.then(this, arm);
}

void MivoraController::onFileNewLabel()
{
    if (hosted())
        config->host()->onPressedNewLabel();
}

void MivoraController::onFileOpen()
{
    if (hosted())
        config->host()->onPressedOpenLabel();
}

void MivoraController::onFileSave()
{
    if (hosted())
        config->host()->onPressedSave();
}

void MivoraController::onFileExit()
{
    if (hosted())
        config->host()->onPressedExit();
}

void MivoraController::onFileOptions()
{
    if (hosted())
        config->host()->onPressedOptions();
}

void MivoraController::onFileSaveAs(int index)
{
    if (hosted())
        config->host()->onPressedSaveAsItem(index);
}

void MivoraController::onFilePrint(QWidget *context)
{
    if (hosted())
        config->host()->onPressedPrint(context);
}

void MivoraController::onFileLabelSettings()
{
    if (hosted())
        config->host()->onPressedLabelSetting(*this);
}

void MivoraController::onFileRecentlyOpened(int index)
{
    if (hosted())
        config->host()->onPressedRecentlyOpened(index);
}

QFuture<QStringList> MivoraController::builderRecentlyOpened()
{
    if (!hosted())
        return QtFuture::makeReadyFuture(QStringList());
    return config->host()->builderRecentlyOpened();
}

void MivoraController::onTBarAddDataSource(QWidget *context, QWidget *anchor)
{
    if (hosted())
        config->host()->onAddDataSource(context, *this, anchor);
}

void MivoraController::onTBarLabelRotate()
{
    updateTemplate(MivoraTemplateUpdate{.quarterTurns = quarterTurns == 1 ? 0 : 1});
    addChangeStack(false, false);
    updateVariableStoragesBar();
}

void MivoraController::onUploadTemplate()
{
    if (hosted())
        config->host()->onPressedUploadTemplate();
}
