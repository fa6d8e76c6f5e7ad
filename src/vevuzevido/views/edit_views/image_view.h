// The property panels of pictures: the image panel with its source, picture actions, print effect,
// zoom mode and colour, and the material panel with the colour alone.
#pragma once

#include "vevuzevido/entity/mv_image_adapter.h"
#include "vevuzevido/entity/mv_material_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/image_edits.h"
#include "label_document/nodes/mv_image_node.h"
#include "label_document/nodes/mv_material_node.h"

class LabelButton;

class ImageView : public EditBaseView<MvImageAdapter, MvImageNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kSmallGap = 4;
    static constexpr int kButtonGap = 12;
    static constexpr int kBoxHeight = 32;
    static constexpr QRgb kLinkColor = 0xFF3370FF;

    explicit ImageView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;
    // One half of a two-way choice: white with blue text while selected.
    static LabelButton *_bulderButton(std::function<void()> action, bool selected, const QString &text);

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;

private:
    // The images as they are when a control calls back, not as they were built.
    ImageEdits::Images current() const;
    QString fresh(const QString &key) const { return key + QLatin1Char('#') + QString::number(buildCount()); }
};

class MaterialView : public EditBaseView<MvMaterialAdapter, MvMaterialNode> {
    Q_OBJECT
public:
    explicit MaterialView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;
};
