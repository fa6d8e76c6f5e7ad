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
    ~PreviewNumCell() override;

    // The collate box beside the field, shown or not, ticked or not.
    void setCollate(bool show, bool ticked);
    void setCallbacks(std::function<void()> onChange, std::function<void()> onCollate);
    // The heading over the number (a new language's).
    void setTitle(const QString &title);

    BNTextField *field() const { return m_field; }
    bool showsCollate() const { return m_showCollate; }
    void tapUp();
    void tapDown();
    // What the field's focus loss does.
    void checkInput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<BNTextController> m_controller;
    std::function<void()> m_onChange;
    std::function<void()> m_onCollate;
    BNTextField *m_field;
    QHBoxLayout *m_row;
    QLabel *m_title = nullptr;
    QWidget *m_collate = nullptr;
    bool m_showCollate = false;
    bool m_ticked = false;
};

class PreviewRangeCell : public QWidget {
    Q_OBJECT
public:
    PreviewRangeCell(int range, int rangeMax, BNTextController *from, BNTextController *to,
                     std::function<void()> onChange, std::function<void(int)> onChangeRange, QWidget *parent = nullptr);
    ~PreviewRangeCell() override;

    void setRange(int range, int rangeMax);
    void setCallbacks(std::function<void()> onChange, std::function<void(int)> onChangeRange);

    // The picker's entries: display text and value, translated when the cell was made.
    const QList<std::pair<QString, int>> &entries() const { return m_entries; }
    QWidget *dropDown() const { return m_dropDown; }
    BNTextField *fromField() const { return m_fromField; }
    BNTextField *toField() const { return m_toField; }
    bool showsFields() const { return m_range == 2; }
    void tap(PreviewNumberRules::Field field, bool up);
    // What the loss of focus of both fields does.
    void checkInput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick();
    PreviewNumberRules::Range texts() const;
    void setTexts(const PreviewNumberRules::Range &range);

    int m_range;
    int m_rangeMax;
    QPointer<BNTextController> m_from;
    QPointer<BNTextController> m_to;
    std::function<void()> m_onChange;
    std::function<void(int)> m_onChangeRange;
    QList<std::pair<QString, int>> m_entries;
    QWidget *m_dropDown;
    QLabel *m_dropDownText;
    QWidget *m_fields;
    BNTextField *m_fromField;
    BNTextField *m_toField;
};
