/*
 * Wraps a one-line or a multi-line Qt editor and keeps its text equal to that of a controller.
 * Typing goes from the editor through applyFromEditor to the controller and then to onChanged; a
 * change made on the controller goes through applyFromController to the editor. Each direction
 * sets m_syncing while it writes, so that the signal this causes does not come back as a new
 * change.
 */
#include "design/bn_text_field.h"

#include "design/bn_text_controller.h"

#include <QLineEdit>
#include <QPalette>
#include <QEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

BNTextField::BNTextField(Options options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    // A controller made here is a child of the field and goes with it; one passed in keeps its own
    // parent.
    m_controller = m_options.controller ? m_options.controller : new BNTextController(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *editorWidget = nullptr;
    if (isMultiline()) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setPlaceholderText(m_options.hint);
        m_multi->setPlainText(m_controller->text());
        // The document has one margin for all sides: a padding of 12 at the left and 8 at the top
        // gives 12 all round.
        m_multi->document()->setDocumentMargin(std::max({m_options.contentPadding.left(), m_options.contentPadding.top(), 0}));
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { applyFromEditor(m_multi->toPlainText()); });
        editorWidget = m_multi;
    } else {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setPlaceholderText(m_options.hint);
        m_line->setTextMargins(m_options.contentPadding);
        m_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (m_options.maxLength >= 0)
            m_line->setMaxLength(m_options.maxLength);
        if (m_options.inputFormatter) {
            m_options.inputFormatter->setParent(m_line);
            m_line->setValidator(m_options.inputFormatter);
        }
        // Set before the signal is connected, so the initial text does not reach onChanged.
        m_line->setText(m_controller->text());
        connect(m_line, &QLineEdit::textChanged, this, &BNTextField::applyFromEditor);
        // With a validator set, Qt emits this only for input the validator accepts.
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_options.onSubmitted)
                m_options.onSubmitted(m_controller->text());
        });
        editorWidget = m_line;
    }
    QPalette palette = editorWidget->palette();
    palette.setColor(QPalette::Text, m_options.textStyle.color);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(kHintColor));
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(kCursorColor));
    editorWidget->setPalette(palette);
    editorWidget->setFont(m_options.textStyle.font());
    editorWidget->setEnabled(m_options.enabled);
    layout->addWidget(editorWidget);
    setFocusProxy(editorWidget);
    if (m_options.onFocusLost)
        editorWidget->installEventFilter(this);
    connect(m_controller, &BNTextController::textChanged, this, &BNTextField::applyFromController);
    // Waits for the event loop; with the editor as context, the call is dropped if the editor is
    // gone by then.
    if (m_options.autofocus)
        QTimer::singleShot(0, editorWidget, [editorWidget] { editorWidget->setFocus(Qt::OtherFocusReason); });
}

BNTextField::~BNTextField()
{
    // The editor goes after this object and may lose the focus on its way: nothing to correct then.
    editor()->removeEventFilter(this);
}

bool BNTextField::eventFilter(QObject *watched, QEvent *event)
{
    // The callback runs before the editor itself handles the event, which is then passed on.
    if (event->type() == QEvent::FocusOut && watched == editor() && m_options.onFocusLost)
        m_options.onFocusLost();
    return QWidget::eventFilter(watched, event);
}

BNTextField::KeyboardType BNTextField::keyboardType() const
{
    // An explicit type wins over maxLines and so also picks the editor: number with five lines
    // still gets a QLineEdit.
    if (m_options.keyboardType)
        return *m_options.keyboardType;
    return m_options.maxLines == 1 ? KeyboardType::text : KeyboardType::multiline;
}

QWidget *BNTextField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : m_multi;
}

void BNTextField::applyFromController(const QString &text)
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Setting an equal text would still move the cursor and drop the undo history.
    if (m_line && m_line->text() != text)
        m_line->setText(text);
    if (m_multi && m_multi->toPlainText() != text)
        m_multi->setPlainText(text);
    m_syncing = false;
}

void BNTextField::applyFromEditor(const QString &typed)
{
    if (m_syncing)
        return;
    QString text = typed;
    // QPlainTextEdit has no length limit of its own. With a limit of 5, "abcdefg" becomes "abcde"
    // and the cursor goes to the end, wherever the typing took place.
    if (m_multi && m_options.maxLength >= 0 && text.size() > m_options.maxLength) {
        text.truncate(m_options.maxLength);
        m_syncing = true;
        m_multi->setPlainText(text);
        m_multi->moveCursor(QTextCursor::End);
        m_syncing = false;
    }
    m_syncing = true;
    // The controller stays silent if the cut text equals what it holds, yet onChanged below still
    // runs.
    m_controller->setText(text);
    m_syncing = false;
    // Called with m_syncing cleared, so a text the owner sets on the controller from here reaches
    // the editor.
    if (m_options.onChanged)
        m_options.onChanged(text);
}

void BNTextField::setHint(const QString &hint)
{
    m_options.hint = hint;
    if (m_line)
        m_line->setPlaceholderText(hint);
    if (m_multi)
        m_multi->setPlaceholderText(hint);
}
