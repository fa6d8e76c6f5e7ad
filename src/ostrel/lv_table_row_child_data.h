// One table cell: its text and text style, and the key of the view that shows it.
#pragma once

#include "ostrel/lv_enums.h"
#include "ostrel/lv_text_layout.h"

#include <QColor>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>

class LvFontFamily;

// Horizontal alignment of cell text (tables only; not the label text alignment).
enum class TableTextAlign { left, right, center, justify, start, end };
template <>
struct LvEnumTraits<TableTextAlign> {
    static constexpr std::string_view typeName = "TableTextAlign";
    static constexpr std::array<std::string_view, 6> names = {"left", "right", "center", "justify", "start", "end"};
};

class LvTableRowChildData {
public:
    LvTableRowChildData(QString text, bool textBold, bool textItalic, double textSize, double textWordSpacing,
                        double textLineSpacing, QColor textColor, NodeTextDecoration textDecoration,
                        TableTextAlign textAlign, std::shared_ptr<LvFontFamily> lvFontFamily);
    // A copy is a new cell: same content, its own view key. Moving keeps the key.
    LvTableRowChildData(const LvTableRowChildData &other);
    LvTableRowChildData &operator=(const LvTableRowChildData &other);
    LvTableRowChildData(LvTableRowChildData &&) noexcept = default;
    LvTableRowChildData &operator=(LvTableRowChildData &&) noexcept = default;

    QString text;
    bool textBold;
    bool textItalic;
    double textSize;
    double textWordSpacing;
    double textLineSpacing;
    QColor textColor;
    NodeTextDecoration textDecoration;
    TableTextAlign textAlign;
    // None: the default font.
    std::shared_ptr<LvFontFamily> lvFontFamily;

    // Identity of the view that shows the cell; never written and never shared by two cells.
    quint64 cellKey() const { return cellKey_; }

    // Throws JsonTypeError when a required key is missing or any value has the wrong JSON type.
    static LvTableRowChildData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    LvTableRowChildData copy() const { return *this; }

    // The style the cell's text is drawn with.
    LvTextStyle textStyle() const;

    // A key no cell or table has had before in this run.
    static quint64 newViewKey();

private:
    quint64 cellKey_;
};
