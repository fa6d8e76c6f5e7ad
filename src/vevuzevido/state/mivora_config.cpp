#include "vevuzevido/state/mivora_config.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/entity/mv_date_time_adapter.h"
#include "vevuzevido/entity/mv_image_adapter.h"
#include "vevuzevido/entity/mv_line_adapter.h"
#include "vevuzevido/entity/mv_material_adapter.h"
#include "vevuzevido/entity/mv_serialdapter.h"
#include "vevuzevido/entity/mv_shape_adapter.h"
#include "vevuzevido/entity/mv_table_adapter.h"
#include "vevuzevido/entity/mv_text_adapter.h"
#include "vevuzevido/views/edit_views/code_view.h"
#include "vevuzevido/views/edit_views/date_time_view.h"
#include "vevuzevido/views/edit_views/image_view.h"
#include "vevuzevido/views/edit_views/line_view.h"
#include "vevuzevido/views/edit_views/serial_number_view.h"
#include "vevuzevido/views/edit_views/shape_view.h"
#include "vevuzevido/views/edit_views/table_view.h"
#include "vevuzevido/views/edit_views/text_view.h"

#include <QHash>

namespace mivora_config_detail {
MivoraConfig::AdapterFactory &adapterFactory()
{
    static MivoraConfig::AdapterFactory factory;
    return factory;
}

// The editor's adapters in list order; a kind whose adapter is not built yet is left out, so its nodes
// get no panel and cannot be created with a tool.
QList<MvAdapterEntry> editorAdapters(const std::shared_ptr<MivoraHost> &host)
{
    const MvBaseAdapter::CustomNodeBuilder builder = [host](MvBaseAdapter &adapter, MivoraController &controller,
                                                                QPointF position, const WillNewNodeInfo &info) {
        return host->builderCustomNode(adapter, controller, position, info);
    };
    // Each kind's panel, made once by the frame that hosts it.
    const auto panel = [](auto make) { return MvBaseAdapter::EditViewFactory(make); };
    const auto codeView = panel([](QWidget *parent) -> QWidget * { return new CodeView(parent); });
    const auto materialView = panel([](QWidget *parent) -> QWidget * { return new MaterialView(parent); });
    return {
        {NodeCode::text, std::make_shared<MvTextAdapter>(
                             builder, panel([](QWidget *parent) -> QWidget * { return new TextView(parent); }))},
        {NodeCode::barcode, std::make_shared<MvBarcodeAdapter>(builder, NodeCode::barcode, codeView)},
        {NodeCode::qrcode, std::make_shared<MvBarcodeAdapter>(builder, NodeCode::qrcode, codeView)},
        {NodeCode::serialNumber,
         std::make_shared<MvSerialdapter>(
             builder, panel([](QWidget *parent) -> QWidget * { return new SerialNumberView(parent); }))},
        {NodeCode::image, std::make_shared<MvImageAdapter>(
                              builder, panel([](QWidget *parent) -> QWidget * { return new ImageView(parent); }))},
        {NodeCode::datetime,
         std::make_shared<MvDateTimeAdapter>(
             builder, panel([](QWidget *parent) -> QWidget * { return new DateTimeView(parent); }))},
        {NodeCode::line, std::make_shared<MvLineAdapter>(
                             builder, panel([](QWidget *parent) -> QWidget * { return new LineView(parent); }))},
        {NodeCode::path, std::make_shared<MvShapeAdapter>(
                             builder, panel([](QWidget *parent) -> QWidget * { return new ShapeView(parent); }))},
        {NodeCode::material,
         std::make_shared<MvMaterialAdapter>(
             NodeCode::material, [host](MivoraController &c) { return host->builderMaterialGroup(c); },
             [host](MivoraController &c, const LabelMaterialGroup &group, int index) {
                 return host->builderMaterialChildren(c, group, index);
             },
             [host](const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                        int childIndex) { host->didSelectedMaterial(group, child, groupIndex, childIndex); },
             builder, materialView)},
        {NodeCode::symbol,
         std::make_shared<MvMaterialAdapter>(
             NodeCode::symbol, [host](MivoraController &c) { return host->builderSymbolGroup(c); },
             [host](MivoraController &c, const LabelMaterialGroup &group, int index) {
                 return host->builderSymbolChildren(c, group, index);
             },
             [host](const LabelMaterialGroup &group, const LabelMaterialGroupChild &child, int groupIndex,
                        int childIndex) { host->didSelectedSymbol(group, child, groupIndex, childIndex); },
             builder, materialView)},
        {NodeCode::table, std::make_shared<MvTableAdapter>(
                              builder, panel([](QWidget *parent) -> QWidget * { return new TableView(parent); }))},
    };
}

} // namespace mivora_config_detail

const QList<NodeCode> &MivoraConfig::adapterCodes()
{
    static const QList<NodeCode> codes = {NodeCode::text,     NodeCode::barcode, NodeCode::qrcode,
                                          NodeCode::serialNumber, NodeCode::image, NodeCode::datetime,
                                          NodeCode::line,     NodeCode::path,    NodeCode::material,
                                          NodeCode::symbol,   NodeCode::table};
    return codes;
}

const QStringList &MivoraConfig::dateFormats()
{
    static const QStringList formats = {
        "edit_none",  "yyyy年MM月dd日", "yyyy年MM月", "MM月dd日",   "yyyy-MM-dd", "yyyy-MM",    "yyyy/MM/dd",
        "yyyy/MM",    "yyyyMMdd",       "yyMMdd",     "MM/dd/yyyy", "MM-dd-yyyy", "MM.dd.yyyy", "MM-dd",
        "MM/dd",      "MM/dd/yy",       "MM-dd-yy",   "MM.dd.yy",   "MMddyy",     "dd/MM/yyyy", "dd-MM-yyyy",
        "dd.MM.yyyy", "dd/MM/yy",       "dd-MM-yy",   "dd.MM.yy",   "dd"};
    return formats;
}

QStringList MivoraConfig::offeredDateFormats(const QString &language)
{
    // Each language's everyday forms, most usual first.
    static const QHash<QString, QStringList> own = {
        {"en", {"MM/dd/yyyy", "MM/dd/yy", "MM/dd", "MM-dd-yyyy"}},
        {"de", {"dd.MM.yyyy", "dd.MM.yy"}},
        {"ru", {"dd.MM.yyyy", "dd.MM.yy"}},
        {"es", {"dd/MM/yyyy", "dd/MM/yy", "dd-MM-yyyy"}},
        {"pt", {"dd/MM/yyyy", "dd-MM-yyyy", "dd/MM/yy"}},
        {"id", {"dd/MM/yyyy", "dd-MM-yyyy", "dd/MM/yy"}},
        {"ms", {"dd/MM/yyyy", "dd-MM-yyyy", "dd/MM/yy"}},
        {"th", {"dd/MM/yyyy", "dd/MM/yy"}},
        {"ja", {"yyyy/MM/dd", "yyyy年MM月dd日", "yyyy年MM月", "MM月dd日", "MM/dd"}},
        {"zh", {"yyyy年MM月dd日", "yyyy年MM月", "MM月dd日", "yyyy-MM-dd", "yyyy/MM/dd"}},
    };
    const QString code = (language.isEmpty() ? osTr(QStringLiteral("language_code")) : language).left(2);
    const QStringList &all = dateFormats();
    QStringList offered{all.first()};
    offered << own.value(code);
    const bool hanzi = code == QLatin1String("zh") || code == QLatin1String("ja");
    QStringList last;
    for (const QString &pattern : all.mid(1)) {
        if (offered.contains(pattern))
            continue;
        (!hanzi && pattern.contains(QChar(0x6708)) ? last : offered) << pattern; // 月
    }
    return offered + last;
}

const QStringList &MivoraConfig::timeFormats()
{
    static const QStringList formats = {"edit_none", "HH:mm:ss",   "HH:mm",   "mm:ss",
                                        "HHmmss",    "hh:mm:ss a", "hh:mm a", "hhmmss a"};
    return formats;
}

MivoraConfig::MivoraConfig(std::shared_ptr<MivoraHost> host)
    : host_(host ? std::move(host) : MivoraHost::defaultHost())
{
    if (const auto &factory = mivora_config_detail::adapterFactory())
        adapters_ = factory(host_);
    else
        adapters_ = mivora_config_detail::editorAdapters(host_);
}

void MivoraConfig::setAdapterFactory(AdapterFactory factory)
{
    mivora_config_detail::adapterFactory() = std::move(factory);
}
