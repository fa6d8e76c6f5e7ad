// The right-hand panel host: the selection's property panel, else the data-row values, else the label
// settings.
#pragma once

#include "vevuzevido/views/widgets/label_component.h"

#include <QPointer>

class RightEditView : public LabelComponent<> {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    // Which panel is shown.
    enum class Kind { none, adapterPanel, variableValues, labelSettings };

    explicit RightEditView(QWidget *parent = nullptr);

    Kind kind() const { return kind_; }
    QWidget *panel() const { return panel_; }
    QSize sizeHint() const override { return {kWidth, 0}; }

protected:
    bool rebuild() const override { return true; }
    void retranslate() override;
    void bBuild(const MivoraTheme &theme, MivoraController &controller) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPanel(Kind kind, const void *source, const std::function<QWidget *(QWidget *)> &make);

    Kind kind_ = Kind::none;
    // What the panel was made for (the adapter), so that a selection of the same kind keeps it.
    const void *source_ = nullptr;
    QPointer<QWidget> panel_;
};
