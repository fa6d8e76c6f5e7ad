// The help dialog: the common questions, each opening on its own to show its answer.
#pragma once

#include "views/mine/mine_help_util.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

class MineHelpSection : public QWidget {
    Q_OBJECT
public:
    MineHelpSection(const QString &question, const QString &answer, QWidget *parent = nullptr);

    bool isOpen() const { return m_open; }
    void toggle();
    QAbstractButton *header() const { return m_header; }

private:
    void refresh();

    bool m_open = false;
    QAbstractButton *m_header;
    QLabel *m_arrow;
    QWidget *m_answer;
    QWidget *m_divider;
};

class MineHelpDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{830, 500};

    explicit MineHelpDialog(QWidget *parent = nullptr);
    ~MineHelpDialog() override;

    MineHelpUtil &util() { return m_util; }
    QList<MineHelpSection *> sections() const;
    // The empty view's text while there is nothing to list, else empty.
    QString emptyText() const;

private:
    void rebuild();

    MineHelpUtil m_util;
    QVBoxLayout *m_body;
    QPointer<QWidget> m_content;
};
