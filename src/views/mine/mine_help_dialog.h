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

    bool isOpen() const { return open_; }
    void toggle();
    QAbstractButton *header() const { return header_; }

private:
    void refresh();

    bool open_ = false;
    QAbstractButton *header_;
    QLabel *arrow_;
    QWidget *answer_;
    QWidget *divider_;
};

class MineHelpDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{830, 500};

    // The questions load again when bus tells of a new language.
    explicit MineHelpDialog(EventBus &bus, QWidget *parent = nullptr);
    ~MineHelpDialog() override;

    MineHelpUtil &util() { return util_; }
    QList<MineHelpSection *> sections() const;
    // The empty view's text while there is nothing to list, else empty.
    QString emptyText() const;

private:
    void rebuild();

    MineHelpUtil util_;
    QVBoxLayout *body_;
    QPointer<QWidget> content_;
};
