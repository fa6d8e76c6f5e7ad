// The profile dialog's controller: loads the account settings, runs each edit of the profile and opens
// the binding, password and area dialogs. The basic information is always the signed-in user's.
#pragma once

#include "app/bean/menu_bean.h"
#include "views/mine/user_set_bean.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class Catalogues;
class SignedInUser;

class MineInfoUtil {
public:
    static constexpr int kNickMaxLength = 16;
    static constexpr const char *kBirthdayPattern = "yyyy-MM-dd";
    static constexpr const char *kAvatarName = "avatar.png";

    // Edits the profile of `user`; the areas and industries come from `catalogues`.
    MineInfoUtil(SignedInUser &user, Catalogues &catalogues);

    SignedInUser &user() const { return user_; }
    Catalogues &catalogues() const { return catalogues_; }

    // The gender choice whose value is the profile's gender, when one is.
    std::optional<int> genderIndex() const;
    // The industry whose id is the profile's industry id, when one is.
    std::optional<int> industryIndex() const;

    QFuture<void> loadData();
    QFuture<void> loadSettingData();
    QFuture<void> onAvatar();
    QFuture<bool> uploadAvatar(const QByteArray &bytes);
    QFuture<void> onNick();
    QFuture<void> onGender();
    QFuture<void> onDate();
    QFuture<void> onArea();
    QFuture<void> onTrade();
    QFuture<void> onBind(bool isEmail = false);
    QFuture<void> onPwd();

    QList<MenuBean> genders;
    UserSetBean setting;
    std::function<void()> rebuildCallback;
    // Answers that arrive after the dialog closed find no controller to act on.
    QObject guard;

private:
    void rebuild();

    SignedInUser &user_;
    Catalogues &catalogues_;
};
