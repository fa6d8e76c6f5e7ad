// The property panel of date/time nodes: the date/time section and the text style section.
#pragma once

#include "vevuzevido/entity/mv_date_time_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_date_time_node.h"


class DateTimeView : public EditBaseView<MvDateTimeAdapter, MvDateTimeNode> {
    Q_OBJECT
public:
    static constexpr int kSectionGap = 20;

    explicit DateTimeView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
