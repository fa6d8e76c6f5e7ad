// The panels' text row: a one-line or multi-line field that owns its text and focus across builds,
// reports every edit, and commits when it is left with a changed text (or on Enter in one line).
#pragma once

#include "fluent_controls/filtered_line_edit.h"
#include "fluent_controls/text_input_filter.h"

#include <QPlainTextEdit>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>


struct EditTextFiledArgs {
    QString text;
    std::function<void()> onTap;
    std::function<void(const QString &)> onChange;
    std::function<void(const QString &)> onCommit;
    // none: multi-line, Enter breaks the line.
    std::optional<int> maxLines;
    bool enabled = true;
    // none: the editor text "text_please_enter".
    std::optional<QString> hint;
    QList<std::shared_ptr<TextInputFilter>> inputFilters;
    std::optional<int> maxLength;
};

class EditTextFiled : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMultiLineHeight = 102;
    static constexpr int kOneLineHeight = 32;

    explicit EditTextFiled(QWidget *parent = nullptr);

    // A text different from the one held replaces it with the caret at its end; an equal one leaves the
    // field untouched, so applying a typed text does not disturb the typing.
    void configure(EditTextFiledArgs args);
    const EditTextFiledArgs &args() const { return args_; }

    QString text() const;
    // The editing widget: a FilteredLineEdit in one line, else a QPlainTextEdit.
    QWidget *editor() const;
    FilteredLineEdit *lineEdit() const { return line_; }
    QPlainTextEdit *textEdit() const { return plain_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureEditor(bool multiLine);
    void edited(const QString &text);
    void setShownText(const QString &text);

    EditTextFiledArgs args_;
    QPointer<FilteredLineEdit> line_;
    QPointer<QPlainTextEdit> plain_;
    QString focusText_;
    bool settingText_ = false;
};
