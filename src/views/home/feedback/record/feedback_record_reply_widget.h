// The reply box under a thread: the text with its emoji button, up to three pictures, and the send button.
#pragma once

#include <QByteArrayList>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

struct FeedbackReplyCallbacks {
    std::function<void(QWidget *button)> onEmoji;
    std::function<void()> onAddImage;
    std::function<void(int index)> onDeleteImage;
    std::function<void(int index)> onSeeImage;
    std::function<void(const QString &text)> onTextChanged;
    std::function<void()> onSend;
};

class FeedbackRecordReplyWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumb = 64;

    FeedbackRecordReplyWidget(const QString &text, const QByteArrayList &images, bool emojiOpen,
                              FeedbackReplyCallbacks callbacks, QWidget *parent = nullptr);

    QPlainTextEdit *textField() const { return text_; }
    QPushButton *emojiButton() const { return emoji_; }
    QPushButton *sendButton() const { return send_; }

private:
    QPlainTextEdit *text_;
    QPushButton *emoji_;
    QPushButton *send_;
};
