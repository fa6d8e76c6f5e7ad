// The property panel of the label itself: preset, shape, size, columns and background.
#pragma once

#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/label_settings_edits.h"

class EditNumberBox;
struct EditNumberBoxArgs;

class LabelSettingsView : public EditBaseView<> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;
    static constexpr int kRadioGap = 32;

    explicit LabelSettingsView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

    // The three shape texts of the first drop-down.
    static QStringList templateShapes();

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;

private:
    // A titled box kept across builds, so typing and focus survive the rebuilds its changes cause.
    EditNumberBox *numberRow(EditRows &rows, const QString &key, int gap, int stretch, const QString &title,
                             const QString &hint, const EditNumberBoxArgs &args);
    QWidget *backgroundColorButton();
    QWidget *backgroundImageButton();
    QString fresh(const QString &key) const { return key + QLatin1Char('#') + QString::number(buildCount()); }
};
