// The property panel of tables: the text style of the selected cells, the structure of a single table
// and the borders of the selected cells, each in a section that folds.
#pragma once

#include "vevuzevido/entity/mv_table_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "vevuzevido/views/edit_views/table_edits.h"
#include "label_document/nodes/mv_table_node.h"

class LabelButton;

// A part of the table panel: its rows, built again by the panel.
class TableSection : public EditBaseView<MvTableAdapter, MvTableNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;
    static constexpr int kIconSize = 20;

    explicit TableSection(QWidget *parent = nullptr) : EditBaseView(parent) {}
    QMargins padding() const override { return {}; }
    bool isPanel() const override { return false; }

protected:
    // Buttons carry their state in their options, so each build makes new ones under a new key.
    QString fresh(const QString &key) const { return key + QLatin1Char('#') + QString::number(buildCount()); }
};

class TableTextSettings : public TableSection {
    Q_OBJECT
public:
    static constexpr int kFontSizeWidth = 112;
    using TableSection::TableSection;

protected:
    void buildChildren(EditRows &rows) override;
};

class TableTableSettings : public TableSection {
    Q_OBJECT
public:
    using TableSection::TableSection;
    // One icon button of the structure row.
    static LabelButton *_buildEditButton(bool disabled, const QString &image, std::function<void()> onTap);

protected:
    void buildChildren(EditRows &rows) override;
};

class TableBorderSettings : public TableSection {
    Q_OBJECT
public:
    static constexpr QRgb kSelectedOutline = 0xFF3370FF;
    static constexpr QRgb kOutline = 0xFFEFEEEE;
    using TableSection::TableSection;
    // One border toggle: disabled for an empty group, selected while its first side is drawn.
    static LabelButton *_buildBorderButton(const std::vector<LvTableBorderSide *> &group, const QString &image,
                                           std::function<void()> onTap);
    static int _lineTypeIndex(LvLineType type) { return TableEdits::lineTypeIndex(type); }

protected:
    void buildChildren(EditRows &rows) override;
};

class TableView : public EditBaseView<MvTableAdapter, MvTableNode> {
    Q_OBJECT
public:
    static constexpr int kFoldMs = 200;

    explicit TableView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    QMargins padding() const override { return {}; }

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;

private:
    template <class S>
    void section(EditRows &rows, const QString &key, const QString &title);
};
