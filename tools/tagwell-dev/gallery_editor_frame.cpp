// Gallery pictures of the editor frame (a fixture label with a text selected, and with data rows) and of
// its bars one by one.
#include "gallery.h"

#include "app/utils/current_printer.h"
#include "app/utils/printer_status.h"
#include "app/utils/service_locator.h"
#include "fake_peripheral/scripted_printer.h"
#include "vevuzevido/views/label_canvas_mous_right_items.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/mivora_inherited_widget.h"
#include "label_document/nodes/mv_shape_node.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/tabs/bottom_info_bar.h"
#include "vevuzevido/views/tabs/canvas_zoom_bar.h"
#include "vevuzevido/views/tabs/edit_tool_bar.h"
#include "vevuzevido/views/tabs/new_node_bar.h"
#include "vevuzevido/views/tabs/top_tab_file_button.h"
#include "vevuzevido/views/tabs/top_tabs_view.h"
#include "fluent_controls/fluent_menu_flyout.h"
#include "vevuzevido/views/tabs/vevuzevido.h"
#include "views/preview/preview_cells.h"

namespace gallery_editor_frame {

constexpr QSize kFrameSize(1250, 700);
constexpr QSize kLargeFrameSize(1600, 1000);

// The editor tab's printer view in the bottom bar, as the application's button delegate builds it.
class PrinterHost : public MivoraHost {
public:
    MvViewBuilder builderBottomBarPrinterChild() override
    {
        return [](QWidget *parent) { return new PreviewPrinterContent(CurrentPrinter::instance(), parent); };
    }
};

// The Bluetooth printer connected, as the fake printer answers.
class ConnectedStatus : public PrinterStatus {
public:
    bool bluetoothConnected() const override { return true; }
    bool bluetoothBusy() const override { return false; }
    int systemJobsInFlight() const override { return 0; }
};

// A 50 x 30 mm label: a product name bound to a column, a barcode and a rounded frame; the name selected.
std::unique_ptr<MivoraController> fixtureLabel()
{
    MivoraControllerArgs args;
    args.size = QSizeF(50, 30);
    args.title = QStringLiteral("Shelf label");
    args.locale = QLocale(gallery_dev::galleryLocale());
    auto editor = std::make_unique<MivoraController>(args);
    MvTextNodeArgs name;
    name.bold = true;
    name.variable = QStringLiteral("Product");
    name.varValue = QStringLiteral("Green tea 250 g");
    editor->add(std::make_shared<MvTextNode>(QStringLiteral("name"), QStringLiteral("Text 1"), QPointF(12, 10),
                                             QStringLiteral("Green tea 250 g"), 12, 0, name),
                false);
    MvBarcodeAdapter barcodes({}, NodeCode::barcode);
    LabelNodePtr code = barcodes.createNode(*editor, {.code = NodeCode::barcode}, {12, 34}, std::nullopt).result();
    code->setVariable(QStringLiteral("Code"));
    editor->add(code, false);
    LabelNodeArgs frame;
    frame.key = QStringLiteral("frame");
    frame.offset = QPointF(3, 3);
    editor->add(std::make_shared<MvShapeNode>(ShapeNodeArgs{.rounded = 6, .thickness = 2}, QSizeF(144, 84), frame),
                false);
    editor->variableLinks = {std::make_shared<LvVariableLink>(QStringLiteral("Product"), QStringList{"name"}),
                             std::make_shared<LvVariableLink>(QStringLiteral("Code"), QStringList{code->key})};
    editor->initNodesStack();
    editor->select(QStringLiteral("name"));
    return editor;
}

void loadDataRows(MivoraController &editor)
{
    auto excel = std::make_shared<LvExcelEntity>();
    excel->fileName = QStringLiteral("products.csv");
    excel->headers = {LvExcelHeader{.columnIdx = 0, .header = QStringLiteral("Name"), .variable = QStringLiteral("Product")},
                      LvExcelHeader{.columnIdx = 1, .header = QStringLiteral("Code"), .variable = QStringLiteral("Code")}};
    const QList<QStringList> rows{{"Green tea 250 g", "4006381333931"}, {"Oat biscuits", "4006381333948"},
                                  {"Lemon soap", "4006381333955"},     {"Rye bread", "4006381333962"},
                                  {"Honey 500 g", "4006381333979"},    {"Sea salt", "4006381333986"}};
    editor.importVariableStorages(editor.importExcel(excel, rows).value_or(QList<LabelTemplateStoragePtr>()));
}

// One bar of the frame in an editor scope over the controller.
template <class Bar>
void saveBar(gallery_dev::Gallery &g, const QString &name, MivoraController &editor, QSize size)
{
    g.save(name,
           new MivoraInheritedWidget([](QWidget *scope) { return new Bar(scope); }, editor.config, &editor), size);
}

// A menu as its flyout shows it, at least minWidth wide.
void saveMenu(gallery_dev::Gallery &g, const QString &name, const FluentMenuRows &rows, int minWidth)
{
    FluentMenuFlyoutOptions options;
    options.constraints = BoxConstraints{qreal(minWidth), BoxConstraints::unbounded, 0, BoxConstraints::unbounded};
    options.padding = QMargins(8, 8, 8, 8);
    auto *sheet = new QWidget;
    auto *menu = new FluentMenuFlyout(rows, options, sheet);
    const QSize size = menu->sizeHint().expandedTo(QSize(minWidth, 0));
    menu->setGeometry(QRect(QPoint(0, 0), size));
    g.save(name, sheet, size);
}

void editorFramePictures(gallery_dev::Gallery &g)
{
    CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Tagwell Folder"), QStringLiteral("Tagwell Folder")));
    {
        auto editor = fixtureLabel();
        g.save(QStringLiteral("editor_frame"),
               new VevuzeVido(std::make_shared<PrinterHost>(), editor.get(), false, true), kFrameSize);
    }
    {
        // With room to spare the top bar's buttons carry their captions.
        auto editor = fixtureLabel();
        g.save(QStringLiteral("editor_frame_large"),
               new VevuzeVido(std::make_shared<PrinterHost>(), editor.get(), false, true), kLargeFrameSize);
    }
    {
        auto editor = fixtureLabel();
        editor->deselectAll();
        loadDataRows(*editor);
        g.save(QStringLiteral("editor_frame_data_rows"), new VevuzeVido(nullptr, editor.get(), true, true),
               kFrameSize);
    }
    {
        auto bar = fixtureLabel();
        bar->config = std::make_shared<MivoraConfig>(std::make_shared<PrinterHost>());
        saveBar<BottomInfoBar>(g, QStringLiteral("editor_bottom_bar"), *bar,
                               QSize(kFrameSize.width(), BottomInfoBar::kHeight));
        CurrentPrinter::instance().set(DeviceBean());
        saveBar<BottomInfoBar>(g, QStringLiteral("editor_bottom_bar_no_printer"), *bar,
                               QSize(kFrameSize.width(), BottomInfoBar::kHeight));
    }
    auto editor = fixtureLabel();
    auto *zoom = new CanvasZoomBar(editor.get(), true, true, nullptr);
    g.save(QStringLiteral("editor_zoom_bar"), zoom);
    saveBar<TopTabsView>(g, QStringLiteral("editor_top_bar"), *editor, TopTabsView::size(kFrameSize.width()));
    saveMenu(g, QStringLiteral("editor_file_menu"),
             TopTabFileButton::items(*editor, {QStringLiteral("Shelf label"), QStringLiteral("Parcel 100x150")}, nullptr),
             TopTabFileButton::kMenuWidth);
    saveBar<EditToolBar>(g, QStringLiteral("editor_tool_bar"), *editor,
                         QSize(kFrameSize.width() - NewNodeBar::currentWidth(), EditToolBar::kHeight));
    saveBar<NewNodeBar>(g, QStringLiteral("editor_new_node_bar"), *editor, QSize(NewNodeBar::currentWidth(), 640));
    saveMenu(g, QStringLiteral("editor_shape_menu"), NewNodeBar::shapeItems(*editor), NewNodeBar::kShapeMenuMinWidth);
    // The canvas's context menus: on the empty canvas, on a selection, and its align and layer submenus.
    constexpr int kCanvasMenuWidth = 160;
    editor->deselectAll();
    saveMenu(g, QStringLiteral("editor_canvas_menu"), LabelCanvasMousRightItems::generalMenuItems(*editor),
             kCanvasMenuWidth);
    editor->select(QStringLiteral("name"));
    saveMenu(g, QStringLiteral("editor_canvas_menu_selection"), LabelCanvasMousRightItems::hasSelectionNodeItems(*editor),
             kCanvasMenuWidth);
    saveMenu(g, QStringLiteral("editor_canvas_menu_align"), LabelCanvasMousRightItems::alignItems(*editor),
             kCanvasMenuWidth);
    saveMenu(g, QStringLiteral("editor_canvas_menu_layers"), LabelCanvasMousRightItems::layerItems(*editor),
             kCanvasMenuWidth);
    {
        // The Bluetooth printer connected: its mark and name in the bottom bar.
        ConnectedStatus status;
        ServiceLocator::instance().put<PrinterStatus>(&status);
        DeviceBean fake(QString::fromLatin1(fakeble::ScriptedPrinter::name), QStringLiteral("AA:BB:CC:DD:EE:01"));
        fake.bluetooth = true;
        CurrentPrinter::instance().set(fake);
        auto connected = fixtureLabel();
        g.save(QStringLiteral("editor_frame_connected"),
               new VevuzeVido(std::make_shared<PrinterHost>(), connected.get(), false, true), kFrameSize);
        CurrentPrinter::instance().set(DeviceBean());
        ServiceLocator::instance().remove<PrinterStatus>();
    }
}

} // namespace gallery_editor_frame

TAGWELL_GALLERY_PICTURES(gallery_editor_frame::editorFramePictures);
