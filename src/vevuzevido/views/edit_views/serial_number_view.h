// The property panel of serial-number nodes: the serial-number section and the text style section.
#pragma once

#include "vevuzevido/entity/mv_serialdapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_serial_node.h"


class SerialNumberView : public EditBaseView<MvSerialdapter, MvSerialNode> {
    Q_OBJECT
public:
    static constexpr int kSectionGap = 20;

    explicit SerialNumberView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
