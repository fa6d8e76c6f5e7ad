// The editor's top bar: file menu, document and edit commands, label commands, the selection's geometry
// boxes, variables and data source.
#pragma once

#include "vevuzevido/views/widgets/label_component.h"

class TopTabsView : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kHeight = 75;

    explicit TopTabsView(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    bool rebuild() const override { return true; }
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void paintEvent(QPaintEvent *event) override;
};
