// The kit's borderless text input, used inside the application's own frames.
#pragma once

#include "design/bn_style.h"
#include "design/bn_text_controller.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QValidator;

class BNTextField : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { text, multiline, number };
    static constexpr QRgb kHintColor = 0xFFBBBBBB;
    static constexpr QRgb kCursorColor = 0xFF3370FF;

    struct Options {
        BNTextController *controller = nullptr; // none: the field keeps its own
        int maxLines = 1;
        int hintMaxLines = 1;
        int maxLength = -1; // -1: no limit; no counter is shown either way
        QString hint;
        QMargins contentPadding;
        BNTextStyle textStyle;
        QValidator *inputFormatter = nullptr; // the field takes ownership
        std::optional<KeyboardType> keyboardType;
        bool enabled = true;
        bool autofocus = false;
        std::function<void(const QString &)> onSubmitted;
        std::function<void(const QString &)> onChanged;
        // The editor lost the focus (not when the field goes away with it).
        std::function<void()> onFocusLost;
    };

    explicit BNTextField(Options options, QWidget *parent = nullptr);
    ~BNTextField() override;

    BNTextController *controller() const { return m_controller; }
    KeyboardType keyboardType() const;
    bool isMultiline() const { return keyboardType() == KeyboardType::multiline; }
    // The editing widget: a QLineEdit for one line, else a QPlainTextEdit.
    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }
    // No more onFocusLost: for a field about to go whose text a new field takes over.
    void forgetFocusLoss() { m_options.onFocusLost = nullptr; }
    // The grey text shown while the field is empty (a new language's).
    void setHint(const QString &hint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFromController(const QString &text);
    void applyFromEditor(const QString &text);

    Options m_options;
    QPointer<BNTextController> m_controller;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    bool m_syncing = false;
};
