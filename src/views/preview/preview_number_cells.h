// The two number rows of a print preview that keep state between rebuilds: the copies (or serial count)
// cell and the print range cell. They own their fields' focus, correct a text when its field loses focus,
// and are updated in place by their owner so that a rebuild never takes the focus from a field.
#pragma once

#include "views/preview/preview_number_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class BNTextController;
class BNTextField;
class QHBoxLayout;
class QLabel;

class PreviewNumCell : public QWidget {
    Q_OBJECT
public:
    PreviewNumCell(const QString &title, BNTextController *controller, std::function<void()> onChange,
                   std::function<void()> onCollate = {}, QWidget *parent = nullptr);

    // The collate box beside the field, shown or not, ticked or not.
    void setCollate(bool show, bool ticked);
    void setCallbacks(std::function<void()> onChange, std::function<void()> onCollate);
    // The heading over the number (a new language's).
    void setTitle(const QString &title);

    BNTextField *field() const { return field_; }
    bool showsCollate() const { return showCollate_; }
    void tapUp();
    void tapDown();
    // What the field's focus loss does.
    void checkInput();
    // The word beside the heading about a number taken down to the limit as it was typed.
    QLabel *notice() const { return notice_; }

private:
    QPointer<BNTextController> controller_;
    std::function<void()> onChange_;
    std::function<void()> onCollate_;
    BNTextField *field_;
    QHBoxLayout *row_;
    QLabel *title_ = nullptr;
    QWidget *collate_ = nullptr;
    QLabel *notice_ = nullptr;
    bool capped_ = false;
    bool showCollate_ = false;
    bool ticked_ = false;
};

class PreviewRangeCell : public QWidget {
    Q_OBJECT
public:
    PreviewRangeCell(int range, int rangeMax, BNTextController *from, BNTextController *to,
                     std::function<void()> onChange, std::function<void(int)> onChangeRange, QWidget *parent = nullptr);

    void setRange(int range, int rangeMax);
    void setCallbacks(std::function<void()> onChange, std::function<void(int)> onChangeRange);

    // The picker's entries: display text and value, translated when the cell was made.
    const QList<std::pair<QString, int>> &entries() const { return entries_; }
    QWidget *dropDown() const { return dropDown_; }
    BNTextField *fromField() const { return fromField_; }
    BNTextField *toField() const { return toField_; }
    bool showsFields() const { return range_ == 2; }
    void tap(PreviewNumberRules::Field field, bool up);
    // What the loss of focus of both fields does.
    void checkInput();
    QLabel *notice() const { return notice_; }

private:
    void pick();
    PreviewNumberRules::Range texts() const;
    void setTexts(const PreviewNumberRules::Range &range);

    int range_;
    int rangeMax_;
    QPointer<BNTextController> from_;
    QPointer<BNTextController> to_;
    std::function<void()> onChange_;
    std::function<void(int)> onChangeRange_;
    QList<std::pair<QString, int>> entries_;
    QWidget *dropDown_;
    QLabel *dropDownText_;
    QWidget *fields_;
    BNTextField *fromField_;
    BNTextField *toField_;
    QLabel *notice_ = nullptr;
    bool capped_ = false;
};
