// The text of a kit text field, shared between the field and its owner.
#pragma once

#include <QObject>
#include <QString>

class BNTextController : public QObject {
    Q_OBJECT
public:
    explicit BNTextController(QObject *parent = nullptr) : QObject(parent) {}
    explicit BNTextController(const QString &text, QObject *parent = nullptr) : QObject(parent), m_text(text) {}

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        emit textChanged(m_text);
    }

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};
