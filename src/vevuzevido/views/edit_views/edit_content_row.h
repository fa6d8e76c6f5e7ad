// A row without state of its own: it shows what the latest build gave it, making its controls again only
// when that changes, and its controls call back whatever the latest build handed in.
#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

class EditContentRow : public QWidget {
    Q_OBJECT
public:
    explicit EditContentRow(QWidget *parent = nullptr);
    QWidget *content() const { return content_; }
    // How many times the controls were made; a build with unchanged looks keeps them.
    int contentBuilds() const { return contentBuilds_; }

    // A zero-margin column of controls, headed by the row title when one is given.
    static QWidget *columnBox(QVBoxLayout *&layout, const QString &title = {});

protected:
    // The old controls go once control returns to the event loop: one of them may have called back.
    void setContent(QWidget *content);

private:
    QPointer<QWidget> content_;
    int contentBuilds_ = 0;
};
