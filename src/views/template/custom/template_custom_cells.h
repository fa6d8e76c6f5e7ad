// The cells of the label setup dialog's left column: title, size selector, sizes, shape, columns and
// background. Each shows the dialog's fields as they are at the last refresh.
#pragma once

#include <QWidget>

class BNClick;
class BNTextField;
class QLabel;
class TemplateCustomInput;
class TemplateCustomInputInt;
class TemplateCustomUtil;

class TemplateCustomTitleCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;

    explicit TemplateCustomTitleCell(TemplateCustomUtil *util, QWidget *parent = nullptr);

    BNTextField *field() const { return m_field; }
    bool hasText() const { return m_hasText; }
    bool isFocused() const { return m_focused; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshBox();

    QWidget *m_box;
    BNTextField *m_field;
    QWidget *m_clear;
    bool m_hasText;
    bool m_focused = false;
};

class TemplateCustomTypeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 160;

    explicit TemplateCustomTypeCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    BNClick *menuBox() const { return m_menuBox; }
    BNClick *presetBox() const { return m_presetBox; }
    QString menuText() const;
    QString presetText() const;

private:
    TemplateCustomUtil *m_util;
    BNClick *m_menuBox;
    QLabel *m_menuText;
    BNClick *m_presetBox;
    QLabel *m_presetText;
};

class TemplateCustomSizeCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomSizeCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    TemplateCustomInput *widthInput() const { return m_width; }
    TemplateCustomInput *heightInput() const { return m_height; }
    TemplateCustomInput *diameterInput() const { return m_diameter; }

private:
    TemplateCustomUtil *m_util;
    TemplateCustomInput *m_width;
    TemplateCustomInput *m_height;
    TemplateCustomInput *m_diameter;
    QWidget *m_empty;
};

class TemplateCustomShapeCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomShapeCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

private:
    TemplateCustomUtil *m_util;
    QLabel *m_checks[2];
};

class TemplateCustomColumnCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomColumnCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    TemplateCustomInputInt *countInput() const { return m_count; }
    TemplateCustomInput *gapInput() const { return m_gap; }

private:
    TemplateCustomUtil *m_util;
    TemplateCustomInputInt *m_count;
    TemplateCustomInput *m_gap;
    QWidget *m_empty;
};

class TemplateCustomBgCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomBgCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    BNClick *colorChip() const { return m_chip; }
    QString colorText() const;
    // The image box's text: the add hint, or the image's file name.
    QString imageText() const;

private:
    TemplateCustomUtil *m_util;
    BNClick *m_chip;
    QWidget *m_swatch;
    QLabel *m_colorText;
    QWidget *m_imageHolder;
};
