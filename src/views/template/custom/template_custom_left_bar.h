// The left column of the label setup dialog: its cells from title to background, and the confirm button.
#pragma once

#include <QWidget>

class BNButton;
class TemplateCustomBgCell;
class TemplateCustomColumnCell;
class TemplateCustomShapeCell;
class TemplateCustomSizeCell;
class TemplateCustomTitleCell;
class TemplateCustomTypeCell;
class TemplateCustomUtil;

class TemplateCustomLeftBar : public QWidget {
    Q_OBJECT
public:
    // The size as the fields show it: "50*30mm", or the diameter and unit for a circle.
    static QString customSizeStr(const TemplateCustomUtil &util);

    explicit TemplateCustomLeftBar(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    TemplateCustomTitleCell *titleCell() const { return title_; }
    TemplateCustomTypeCell *typeCell() const { return type_; }
    TemplateCustomSizeCell *sizeCell() const { return size_; }
    TemplateCustomShapeCell *shapeCell() const { return shape_; }
    TemplateCustomColumnCell *columnCell() const { return columns_; }
    TemplateCustomBgCell *bgCell() const { return bg_; }
    BNButton *sendButton() const { return send_; }

private:
    TemplateCustomTitleCell *title_;
    TemplateCustomTypeCell *type_;
    TemplateCustomSizeCell *size_;
    TemplateCustomShapeCell *shape_;
    TemplateCustomColumnCell *columns_;
    TemplateCustomBgCell *bg_;
    BNButton *send_;
};
