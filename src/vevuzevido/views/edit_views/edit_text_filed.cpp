#include "vevuzevido/views/edit_views/edit_text_filed.h"

#include "fluent_controls/filtered_line_edit.h"
#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace edit_text_filed_detail {

constexpr QRgb kFill = 0xFFF7F7F9;
constexpr QRgb kBorder = 0xFFEFEEEE;

QString fieldStyle(const char *type)
{
    return QStringLiteral("%1 { background: #%2; border: 1px solid #%3; border-radius: 5px; padding: 4px 8px;"
                          " font-size: 12px; color: #333333; }"
                          "%1:focus { border: 1px solid #3370FF; }"
                          "%1:disabled { color: #999999; background: #EEEEEE; }")
        .arg(QLatin1String(type))
        .arg(kFill & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(kBorder & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace edit_text_filed_detail

EditTextFiled::EditTextFiled(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget *EditTextFiled::editor() const
{
    if (line_)
        return line_;
    return plain_;
}

QString EditTextFiled::text() const
{
    if (line_)
        return line_->text();
    return plain_ ? plain_->toPlainText() : QString();
}

void EditTextFiled::ensureEditor(bool multiLine)
{
    using namespace edit_text_filed_detail;
    if (multiLine ? bool(plain_) : bool(line_))
        return;
    if (QWidget *old = editor()) {
        old->hide();
        old->deleteLater();
    }
    if (multiLine) {
        plain_ = new QPlainTextEdit(this);
        plain_->setFixedHeight(kMultiLineHeight);
        // Tab walks the panel like every other field; a tab character gets into a content only by paste.
        plain_->setTabChangesFocus(true);
        plain_->setStyleSheet(fieldStyle("QPlainTextEdit"));
        plain_->installEventFilter(this);
        plain_->viewport()->installEventFilter(this);
        connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
            if (!settingText_)
                edited(plain_->toPlainText());
        });
        layout()->addWidget(plain_);
    } else {
        line_ = new FilteredLineEdit(this);
        line_->setFixedHeight(kOneLineHeight);
        line_->setStyleSheet(fieldStyle("QLineEdit"));
        line_->installEventFilter(this);
        connect(line_, &FilteredLineEdit::filteredTextEdited, this, &EditTextFiled::edited);
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            focusText_ = line_->text();
            if (args_.onCommit)
                args_.onCommit(line_->text());
        });
        layout()->addWidget(line_);
    }
}

void EditTextFiled::configure(EditTextFiledArgs args)
{
    args_ = std::move(args);
    ensureEditor(!args_.maxLines);
    const QString hint = args_.hint.value_or(osTr(QStringLiteral("text_please_enter")));
    if (line_) {
        line_->setPlaceholderText(hint);
        line_->setInputFilters(args_.inputFilters);
        line_->setMaxLength(args_.maxLength.value_or(32767));
    } else {
        plain_->setPlaceholderText(hint);
    }
    editor()->setEnabled(args_.enabled);
    setShownText(args_.text);
}

void EditTextFiled::setShownText(const QString &text)
{
    if (text == this->text())
        return;
    settingText_ = true;
    if (line_) {
        line_->setText(text);
        line_->setCursorPosition(int(text.size()));
    } else {
        plain_->setPlainText(text);
        plain_->moveCursor(QTextCursor::End);
    }
    settingText_ = false;
}

void EditTextFiled::edited(const QString &text)
{
    if (args_.onChange)
        args_.onChange(text);
}

bool EditTextFiled::eventFilter(QObject *watched, QEvent *event)
{
    const bool onEditor = watched == line_ || watched == plain_;
    if (event->type() == QEvent::MouseButtonPress && (onEditor || (plain_ && watched == plain_->viewport()))) {
        if (args_.onTap)
            args_.onTap();
    } else if (onEditor && event->type() == QEvent::FocusIn) {
        focusText_ = text();
    } else if (onEditor && event->type() == QEvent::FocusOut) {
        const QString now = text();
        if (now != focusText_) {
            focusText_ = now;
            if (args_.onCommit)
                args_.onCommit(now);
        }
    }
    return QWidget::eventFilter(watched, event);
}
