// A frame over a label of real nodes: selection by key, undo steps counted, warnings caught, and a
// controller that can tell how many listeners it still has.
#pragma once

#include "vevuzevido/edit_views/edit_views_fixture.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_image_node.h"
#include "label_document/nodes/mv_table_node.h"
#include "label_document/nodes/mv_text_node.h"
#include "vevuzevido/views/tabs/vevuzevido.h"

#include <gtest/gtest.h>

#include <QApplication>

// The controller's own signals and the data-row page listeners, counted.
class CountedController : public MivoraController {
public:
    using MivoraController::MivoraController;
    // receivers() is protected in QObject, hence the subclass. The data-row page adds at most 1
    // however many listeners it has, so compare totals from before and after rather than reading
    // them as exact counts.
    int listeners() const
    {
        return receivers(SIGNAL(changed())) + receivers(SIGNAL(transformChanged())) +
               receivers(SIGNAL(hoverEvent(QPointF))) + (variableStoragesPageController.hasListeners() ? 1 : 0);
    }
};

// Collects the warnings logged while it lives.
class WarningCatcher {
public:
    // Keeps the handler that was installed before, for the destructor to put back. Nested catchers
    // must therefore end in reverse order.
    WarningCatcher() { previous_ = qInstallMessageHandler(&WarningCatcher::handle); }
    ~WarningCatcher() { qInstallMessageHandler(previous_); }
    // Static because the message handler is a plain function with no object to reach. The list
    // outlasts each catcher and neither constructor nor destructor empties it; the reference lets
    // a test clear it.
    static QStringList &warnings()
    {
        static QStringList list;
        return list;
    }

private:
    // Messages of other types are dropped, and nothing is passed on to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            warnings().append(message);
    }
    QtMessageHandler previous_;
};

// The panel tests' label and selection helpers, with a frame over the label in place of a panel.
class EditorFrameFixture : public EditViewsFixture {
protected:
    static constexpr QSize kFrameSize{1250, 700};

    // The frame uses the controller through a plain pointer, so it is destroyed before the base
    // class cleans up.
    void TearDown() override
    {
        frame.reset();
        EditViewsFixture::TearDown();
    }

    // Nodes are given from bottom to top. This replaces the controller, so a frame over the old
    // one must be reset before the call.
    void makeLabel(const QList<LabelNodePtr> &nodes, QSizeF size = {50, 30}, MvUnitType unit = MvUnitType::mm)
    {
        MivoraControllerArgs args;
        args.size = size;
        args.unitType = unit;
        controller = std::make_unique<CountedController>(args);
        // Deferred work is discarded, so no late callback runs during a test.
        controller->setDeferrer([](int, std::function<void()>) {});
        controller->addAll({nodes.begin(), nodes.end()}, false);
        // Called after the nodes are in, so that undo history starts from the filled label.
        controller->initNodesStack();
    }
    // The cast holds only for a controller created by makeLabel().
    CountedController &counted() { return static_cast<CountedController &>(*controller); }

    // Needs makeLabel() first. On a repeated call the new frame is built before the old one is
    // destroyed, so both exist over the controller for a moment.
    VevuzeVido &showFrame(std::shared_ptr<MivoraHost> host = nullptr, bool upload = false)
    {
        frame = std::make_unique<VevuzeVido>(std::move(host), controller.get(), false, upload);
        frame->resize(kFrameSize);
        frame->show();
        QApplication::processEvents();
        return *frame;
    }

    // Hides the base version to run pending events too, so the views are up to date when it
    // returns.
    void select(const QStringList &keys)
    {
        EditViewsFixture::select(keys);
        QApplication::processEvents();
    }

    static std::shared_ptr<MvTextNode> text(const QString &key, QPointF at = {10, 10}, MvTextNodeArgs args = {})
    {
        return std::make_shared<MvTextNode>(key, key, at, QStringLiteral("Text ") + key, 12, 0, args);
    }

    static std::shared_ptr<MvBarcodeNode> barcode(const QString &key, NodeCode code = NodeCode::barcode,
                                                  QPointF at = {0, 60})
    {
        // Any code other than barcode takes the first QR type, so the type always fits the two
        // codes used here.
        const LvBarcodeType type = code == NodeCode::barcode ? LvBarcodeType::defBarcodeTypes().front()
                                                             : LvBarcodeType::defQrcodeTypes().front();
        return std::make_shared<MvBarcodeNode>(code, QStringLiteral("12345678"), key, std::nullopt, type, 12, at, 0,
                                               QSizeF(120, 60));
    }

    static std::shared_ptr<MvImageNode> image(const QString &key)
    {
        LabelNodeArgs args;
        args.key = key;
        return std::make_shared<MvImageNode>(ImageNodeArgs{}, QSizeF(30, 30), args);
    }

    static std::shared_ptr<MvTableNode> table(const QString &key, LvTableNodeArgs args = {}, QPointF at = {5, 5})
    {
        // Starts from the table's own base defaults and changes only the key, so the rest stays as
        // for an ordinary table.
        LabelNodeArgs base = LvTableNode::defaultBaseArgs();
        base.key = key;
        return std::make_shared<MvTableNode>(at, QSizeF(60, 30), args, base);
    }

    std::unique_ptr<VevuzeVido> frame;
};
