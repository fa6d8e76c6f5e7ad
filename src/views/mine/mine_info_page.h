// The profile dialog: the basic information at the left, the account information and bound sign-in
// services at the right, each item editable through the dialog's controller.
#pragma once

#include "app/bean/area_bean.h"
#include "app/bean/user_bean.h"
#include "views/mine/mine_info_util.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QHBoxLayout;

class MineInfoLeftBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> avatar, nickname, gender, birthday, area, industry;
    };
    // The area is named from `areas` when they hold it.
    MineInfoLeftBar(const UserBean &user, const QList<AreaBean> &areas, Actions actions, QWidget *parent = nullptr);

    // The value shown on the row of that label key, as drawn.
    QString value(const char *labelKey) const;
    QAbstractButton *link(const char *labelKey) const;
    QWidget *avatar() const { return avatar_; }

private:
    void addRow(const char *labelKey, const QString &value, QAbstractButton *link);

    QWidget *avatar_;
    QList<std::pair<QString, QLabel *>> values_;
    QList<std::pair<QString, QAbstractButton *>> links_;
};

class MineInfoRightBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> password, phone, email;
    };
    MineInfoRightBar(const UserSetBean &setting, Actions actions, QWidget *parent = nullptr);

    // Rows in order: phone, e-mail, password, then the bound services.
    QString value(int row) const;
    QAbstractButton *link(int row) const;

private:
    void addRow(const QString &icon, const QString &title, const QString &value, QAbstractButton *link);

    QList<QLabel *> values_;
    QList<QAbstractButton *> links_;
};

class MineInfoPage : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{856, 570};

    // Shows `user` and follows its changes and those of the area tree in `catalogues`.
    MineInfoPage(SignedInUser &user, Catalogues &catalogues, QWidget *parent = nullptr);
    ~MineInfoPage() override;

    MineInfoUtil &util() { return util_; }
    MineInfoLeftBar *leftBar() const { return left_; }
    MineInfoRightBar *rightBar() const { return right_; }

private:
    void rebuild();

    MineInfoUtil util_;
    QHBoxLayout *columns_;
    QPointer<MineInfoLeftBar> left_;
    QPointer<MineInfoRightBar> right_;
};
