// The text and arrange tool bar: font, size and style of the selected texts, alignments, distributions,
// layers, rotations and lock.
#pragma once

#include "vevuzevido/views/widgets/label_component.h"

class EditToolBar : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kHeight = 35;

    explicit EditToolBar(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    bool rebuild() const override { return true; }
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;
};
