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

    TemplateCustomTitleCell *titleCell() const { return m_title; }
    TemplateCustomTypeCell *typeCell() const { return m_type; }
    TemplateCustomSizeCell *sizeCell() const { return m_size; }
    TemplateCustomShapeCell *shapeCell() const { return m_shape; }
    TemplateCustomColumnCell *columnCell() const { return m_columns; }
    TemplateCustomBgCell *bgCell() const { return m_bg; }
    BNButton *sendButton() const { return m_send; }

private:
    TemplateCustomTitleCell *m_title;
    TemplateCustomTypeCell *m_type;
    TemplateCustomSizeCell *m_size;
    TemplateCustomShapeCell *m_shape;
    TemplateCustomColumnCell *m_columns;
    TemplateCustomBgCell *m_bg;
    BNButton *m_send;
};
