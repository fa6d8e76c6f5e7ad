/*
 * Runs each user edit through a chain of filters before announcing it. event() records the text
 * and selection beforehand, QLineEdit applies the edit, and filterEdit() then corrects the result
 * and emits the signals.
 */
#include "fluent_controls/filtered_line_edit.h"

FilteredLineEdit::FilteredLineEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &FilteredLineEdit::filterEdit);
}

TextEditingValue FilteredLineEdit::editingValue() const
{
    if (hasSelectedText()) {
        const int start = selectionStart();
        return {text(), start, start + int(selectedText().size())};
    }
    return {text(), cursorPosition(), cursorPosition()};
}

void FilteredLineEdit::setEditingValue(const TextEditingValue &value)
{
    setText(value.text);
    if (value.selectionStart == value.selectionEnd)
        setCursorPosition(value.selectionEnd);
    else
        setSelection(value.selectionStart, value.selectionEnd - value.selectionStart);
}

bool FilteredLineEdit::event(QEvent *event)
{
    // Events can nest; only the outermost takes the snapshot, so an inner one can't overwrite it
    // midway through an edit.
    if (m_eventDepth++ == 0)
        m_before = editingValue();
    const bool handled = QLineEdit::event(event);
    --m_eventDepth;
    return handled;
}

void FilteredLineEdit::focusInEvent(QFocusEvent *event)
{
    for (const auto &filter : m_filters)
        filter->reset();
    QLineEdit::focusInEvent(event);
}

void FilteredLineEdit::focusOutEvent(QFocusEvent *event)
{
    for (const auto &filter : m_filters)
        filter->reset();
    QLineEdit::focusOutEvent(event);
}

void FilteredLineEdit::filterEdit()
{
    const TextEditingValue edited = editingValue();
    TextEditingValue value = edited;
    std::optional<InputNotice> notice;
    for (const auto &filter : m_filters) {
        value = filter->formatEditUpdate(m_before, value);
        // When several filters give a notice, the last one wins.
        if (const auto said = filter->takeNotice())
            notice = said;
    }
    // setText() does not emit textEdited, so writing back can't re-enter this method.
    if (value != edited)
        setEditingValue(value);
    // A further edit within the same event is compared with this result.
    m_before = value;
    if (notice)
        emit inputNoticed(*notice);
    emit filteredTextEdited(text());
}
