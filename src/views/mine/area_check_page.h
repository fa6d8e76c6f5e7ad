// The area picker: country, province and city cells (the lower two only while they have entries) over
// the dialog's action bar.
#pragma once

#include "views/mine/area_check_util.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

// A label over a box that looks like a drop-down; a click calls the action with the box as the anchor.
class AreaCheckCell : public QWidget {
    Q_OBJECT
public:
    AreaCheckCell(const QString &label, const QString &value, std::function<void(QWidget *anchor)> action,
                  QWidget *parent = nullptr);

    QString value() const;
    QWidget *box() const { return box_; }

private:
    QWidget *box_;
    QLabel *value_;
};

class AreaCheckPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    AreaCheckPage(const SignedInUser &user, const Catalogues &catalogues, QWidget *parent = nullptr);
    ~AreaCheckPage() override;

    AreaCheckUtil &util() { return util_; }
    // The country, province and city cells shown, in that order.
    QList<AreaCheckCell *> cells() const;

private:
    void rebuild();

    AreaCheckUtil util_;
    QVBoxLayout *cells_;
    QPointer<QWidget> body_;
};
