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

    BNTextField *field() const { return field_; }
    bool hasText() const { return hasText_; }
    bool isFocused() const { return focused_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshBox();

    QWidget *box_;
    BNTextField *field_;
    QWidget *clear_;
    bool hasText_;
    bool focused_ = false;
};

class TemplateCustomTypeCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 160;

    explicit TemplateCustomTypeCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    BNClick *menuBox() const { return menuBox_; }
    BNClick *presetBox() const { return presetBox_; }
    QString menuText() const;
    QString presetText() const;

private:
    TemplateCustomUtil *util_;
    BNClick *menuBox_;
    QLabel *menuText_;
    BNClick *presetBox_;
    QLabel *presetText_;
};

class TemplateCustomSizeCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomSizeCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    TemplateCustomInput *widthInput() const { return width_; }
    TemplateCustomInput *heightInput() const { return height_; }
    TemplateCustomInput *diameterInput() const { return diameter_; }

private:
    TemplateCustomUtil *util_;
    TemplateCustomInput *width_;
    TemplateCustomInput *height_;
    TemplateCustomInput *diameter_;
    QWidget *empty_;
};

class TemplateCustomShapeCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomShapeCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

private:
    TemplateCustomUtil *util_;
    QLabel *checks_[2];
};

class TemplateCustomColumnCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomColumnCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    TemplateCustomInputInt *countInput() const { return count_; }
    TemplateCustomInput *gapInput() const { return gap_; }

private:
    TemplateCustomUtil *util_;
    TemplateCustomInputInt *count_;
    TemplateCustomInput *gap_;
    QWidget *empty_;
};

class TemplateCustomBgCell : public QWidget {
    Q_OBJECT
public:
    explicit TemplateCustomBgCell(TemplateCustomUtil *util, QWidget *parent = nullptr);
    void refresh();

    BNClick *colorChip() const { return chip_; }
    QString colorText() const;
    // The image box's text: the add hint, or the image's file name.
    QString imageText() const;

private:
    TemplateCustomUtil *util_;
    BNClick *chip_;
    QWidget *swatch_;
    QLabel *colorText_;
    QWidget *imageHolder_;
};
