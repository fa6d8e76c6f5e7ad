// The new-element bar: one button per kind of element, each arming the node the next canvas press creates.
#pragma once

#include "vevuzevido/views/widgets/label_component.h"

class NewNodeBar : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kWidth = 76;

    explicit NewNodeBar(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kWidth, 0}; }

protected:
    bool rebuild() const override { return true; }
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;
};
