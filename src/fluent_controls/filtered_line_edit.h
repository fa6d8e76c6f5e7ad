// A one-line text box that runs its input filters on every user edit, with the text before the edit
// at hand (which a validator never sees).
#pragma once

#include "fluent_controls/text_input_filter.h"

#include <QLineEdit>

#include <memory>

class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilteredLineEdit(QWidget *parent = nullptr);

    void setInputFilters(QList<std::shared_ptr<TextInputFilter>> filters) { m_filters = std::move(filters); }
    const QList<std::shared_ptr<TextInputFilter>> &inputFilters() const { return m_filters; }

    TextEditingValue editingValue() const;
    void setEditingValue(const TextEditingValue &value);

signals:
    // Why a filter kept back part of the edit under way; comes before that edit's filteredTextEdited.
    void inputNoticed(InputNotice notice);
    // The text after a user edit that the filters let through (or rewrote).
    void filteredTextEdited(const QString &text);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void filterEdit();

    QList<std::shared_ptr<TextInputFilter>> m_filters;
    // The value before the event being handled: every user edit (typing, paste, drop, undo) happens
    // inside one.
    TextEditingValue m_before;
    int m_eventDepth = 0;
};
