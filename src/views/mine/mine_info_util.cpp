/*
 * The avatar, nickname, gender, birthday and industry handlers ask through a picker or dialog, put
 * the answer in a ProfileChange with just the edited fields set and pass it to
 * UserUtil::modifyUserProfile. The area, binding and password handlers open dialogs of their own;
 * the last two then reload the account settings, because setting decides which dialog they open
 * next time. Steps that touch the controller run with guard as their context, so they are dropped
 * once the controller is destroyed.
 */
#include "views/mine/mine_info_util.h"

#include "app/net/net_client.h"
#include "app/net/request_upload_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/catalogues.h"
#include "app/utils/pick_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"
#include "views/login/login_controls.h"

#include <QFile>
#include <QImage>

namespace {

// Lets a handler that stops early return the same type as one that waits for a dialog.
QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

// A catalogue load behind the loading overlay.
QFuture<void> loadBehindOverlay(QFuture<void> load)
{
    // The load is mapped to a bool because showLoading reports the result of a value. That result
    // is dropped here, so callers look at the catalogue itself to learn whether anything arrived.
    return showLoading(load.then([] { return true; })).then([](const BNLoadingResult<bool> &) {});
}

BNPickerOptions pickerOptions(const char *title, std::optional<int> selected)
{
    BNPickerOptions options;
    options.title = loginText(title);
    options.hint = loginText("hint_choose");
    options.positiveText = loginText("generic_sure");
    options.negativeText = loginText("generic_cancel");
    options.selectedIndex = selected;
    return options;
}

// Bytes win over the path when the picker delivered both. A file that cannot be opened gives an
// empty array, which onAvatar then rejects because no image decodes from it.
QByteArray readPicked(const PickedFile &picked)
{
    if (!picked.bytes.isEmpty())
        return picked.bytes;
    QFile file(picked.path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The titles are looked up once, here, while the last string of each entry is the value compared
// with the profile and sent to it. genderIndex returns positions in this list, so reordering it
// moves the preselected row along with the rows.
MineInfoUtil::MineInfoUtil(SignedInUser &user, Catalogues &catalogues)
    : genders{{{}, loginText("mine_gender_male"), QStringLiteral("MALE")},
              {{}, loginText("mine_gender_female"), QStringLiteral("FEMALE")},
              {{}, loginText("mine_gender_secret"), QString::fromLatin1(UserProfileBean::unknownGender)}},
      user_(user), catalogues_(catalogues)
{
}

void MineInfoUtil::rebuild()
{
    if (rebuildCallback)
        rebuildCallback();
}

// Compares the stored value and not the translated title, so the match does not depend on the
// language. A profile gender of FEMALE gives 1; a value outside the list gives nullopt.
std::optional<int> MineInfoUtil::genderIndex() const
{
    const QString gender = user_.user().profile.gender;
    for (int i = 0; i < genders.size(); ++i) {
        if (genders.at(i).value == gender)
            return i;
    }
    return std::nullopt;
}

std::optional<int> MineInfoUtil::industryIndex() const
{
    const QString id = user_.user().profile.industry_id;
    // Without this check a profile that has no industry could match a catalogue entry whose id is
    // empty too.
    if (id.isEmpty())
        return std::nullopt;
    // The index counts in all_industry, the same list onTrade hands to the picker; the two must
    // stay the same list for the right row to be preselected.
    const QList<ClassificationBean> &industries = catalogues_.all_industry.get();
    for (int i = 0; i < industries.size(); ++i) {
        if (industries.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

QFuture<void> MineInfoUtil::loadData()
{
    // The settings request is started but not awaited. It reaches the page through rebuild when it
    // answers, while the returned future follows the areas alone.
    loadSettingData();
    // The page follows the areas once they are in place.
    return catalogues_.loadAllArea();
}

QFuture<void> MineInfoUtil::loadSettingData()
{
    return netClient()
        .get<UserSetBean>(QStringLiteral("/api/v1/user/query-user-setting"), &UserSetBean::fromJson)
        .then(&guard, [this](std::optional<UserSetBean> loaded) {
            // A load without a result keeps the earlier settings and causes no rebuild.
            if (!loaded)
                return;
            setting = *loaded;
            rebuild();
        });
}

QFuture<void> MineInfoUtil::onAvatar()
{
    const std::optional<PickedFile> picked = PickUtil::pickImage();
    if (!picked)
        return done();
    const QByteArray bytes = readPicked(*picked);
    // A file that only looks like an image by its name leaves the avatar alone.
    if (QImage::fromData(bytes).isNull()) {
        AppOverlay::toastKey(QStringLiteral("failure_image_deal"));
        return done();
    }
    ImageEditBean edit;
    edit.type = ImageEditBean::kCircle;
    edit.aspectRatio = 1.0;
    edit.data = bytes;
    // The continuation itself returns a future, and unwrap flattens the two, so the caller's
    // future finishes after the upload and not when the editor closes.
    return showImageEditDialog(QVariant::fromValue(edit))
        .then(&guard,
              [this](const QVariant &answer) -> QFuture<void> {
                  // An answer of another type, such as an invalid QVariant, ends the edit before
                  // anything is uploaded.
                  if (!answer.canConvert<ImageEditInfo>())
                      return done();
                  return showLoading(uploadAvatar(answer.value<ImageEditInfo>().data))
                      .then(&guard, [this](const BNLoadingResult<bool> &stored) {
                          // The value can be absent as well as false; comparing with true rejects
                          // both.
                          if (stored.value() == true)
                              AppOverlay::toastKey(QStringLiteral("success_upload"));
                      });
              })
        .unwrap();
}

// Two requests in sequence: the file goes up first, and the address it receives is then written to
// the profile. An empty address counts as a failed upload and gives false with the profile
// untouched.
QFuture<bool> MineInfoUtil::uploadAvatar(const QByteArray &bytes)
{
    return RequestUploadClient::uploadFileData(bytes, QString::fromLatin1(kAvatarName))
        .then(&guard,
              [](const QString &address) {
                  if (address.isEmpty())
                      return QtFuture::makeReadyFuture(false);
                  ProfileChange change;
                  change.avatar = address;
                  return UserUtil::modifyUserProfile(change);
              })
        .unwrap();
}

QFuture<void> MineInfoUtil::onNick()
{
    BNInputAlertOptions options;
    options.maxLength = kNickMaxLength;
    return BNDialogHelper::showInputAlertDialog(loginText("hint_nick"), loginText("generic_cancel"),
                                                loginText("generic_sure"), user_.user().profile.nickname,
                                                loginText("mine_nick"), options)
        .then(&guard,
              [this](std::optional<QString> nickname) -> QFuture<void> {
                  // No value means the prompt was left without an answer, so no request is sent.
                  if (!nickname)
                      return done();
                  ProfileChange change;
                  change.nickname = *nickname;
                  return showLoading(UserUtil::modifyUserProfile(change))
                      .then(&guard, [this](const BNLoadingResult<bool> &stored) {
                          if (stored.value() == true)
                              AppOverlay::toastKey(QStringLiteral("success_change"));
                      });
              })
        .unwrap();
}

QFuture<void> MineInfoUtil::onGender()
{
    return BNDialogHelper::showSinglePickerDialog<MenuBean>([](const MenuBean &choice) { return choice.title; },
                                                            genders, pickerOptions("mine_gender", genderIndex()))
        .then(&guard,
              [this](std::optional<MenuBean> choice) -> QFuture<void> {
                  if (!choice)
                      return done();
                  ProfileChange change;
                  change.gender = choice->value;
                  // The outcome is dropped: this edit shows neither an overlay nor a success
                  // message, unlike the nickname.
                  return UserUtil::modifyUserProfile(change).then([](bool) {});
              })
        .unwrap();
}

QFuture<void> MineInfoUtil::onDate()
{
    DateDialogOptions options;
    options.selectedTime = user_.user().profile.birthday;
    return showDateDialog(options)
        .then(&guard,
              [this](std::optional<DateSelection> picked) -> QFuture<void> {
                  // DateSelection is a variant, and a birthday needs its single QDate case.
                  // Testing the case first keeps std::get below from throwing.
                  if (!picked || !std::holds_alternative<QDate>(*picked))
                      return done();
                  ProfileChange change;
                  // 5 March 1990 is sent as 1990-03-05.
                  change.birthday = std::get<QDate>(*picked).toString(QString::fromLatin1(kBirthdayPattern));
                  return UserUtil::modifyUserProfile(change).then([](bool) {});
              })
        .unwrap();
}

QFuture<void> MineInfoUtil::onArea()
{
    // Areas already in place skip both the request and the overlay. Either branch gives a future,
    // so the steps below are written once.
    QFuture<void> loaded = catalogues_.loaded.areas ? done() : loadBehindOverlay(catalogues_.loadAllArea());
    return loaded
        .then(&guard,
              [this]() -> QFuture<void> {
                  // Tested after the load, so a load that brought nothing ends with the message
                  // instead of an empty picker.
                  if (catalogues_.all_area.get().isEmpty()) {
                      AppOverlay::toastKey(QStringLiteral("empty_data"));
                      return done();
                  }
                  return showAreaCheckDialog().then([](const QVariant &) {});
              })
        .unwrap();
}

QFuture<void> MineInfoUtil::onTrade()
{
    QFuture<void> loaded =
        catalogues_.loaded.classifications ? done() : loadBehindOverlay(catalogues_.loadClassifications());
    return loaded
        .then(&guard,
              [this]() -> QFuture<void> {
                  if (catalogues_.classification_structures.get().isEmpty()) {
                      AppOverlay::toastKey(QStringLiteral("empty_classification"));
                      return done();
                  }
                  return BNDialogHelper::showSinglePickerDialog<ClassificationBean>(
                             [](const ClassificationBean &industry) { return industry.name; },
                             catalogues_.all_industry.get(),
                             pickerOptions("mine_industry", industryIndex()))
                      .then(&guard,
                            [this](std::optional<ClassificationBean> industry) -> QFuture<void> {
                                if (!industry)
                                    return done();
                                ProfileChange change;
                                // The id is what industryIndex matches later; the name is sent
                                // with it so that the two stay in step.
                                change.industry_id = industry->id;
                                change.industry_name = industry->name;
                                return showLoading(UserUtil::modifyUserProfile(change))
                                    .then(&guard, [](const BNLoadingResult<bool> &stored) {
                                        if (stored.value() == true)
                                            AppOverlay::toastKey(QStringLiteral("success_change"));
                                    });
                            })
                      .unwrap();
              })
        .unwrap();
}

// Whether setting already holds an address of this kind decides the path. With one, the user must
// first agree to change it; without one, asked is ready with true and the dialog opens directly as
// a first binding.
QFuture<void> MineInfoUtil::onBind(bool isEmail)
{
    const QString current = isEmail ? setting.email : setting.pnumber;
    QFuture<bool> asked = QtFuture::makeReadyFuture(true);
    if (!current.isEmpty()) {
        BNMessageAlertOptions options;
        options.title = loginText(isEmail ? "dialog_bind_change_email" : "dialog_bind_change_phone");
        options.negativeText = loginText("generic_cancel");
        const QString message = isEmail ? loginText("dialog_bind_now_email") + setting.hideEmail
                                        : loginText("dialog_bind_now_phone") + setting.hidePhone;
        asked = BNDialogHelper::showMessageAlertDialog(message, loginText("generic_change"), options)
                    .then([](std::optional<BNDialogButtonType> pressed) {
                        // An alert closed without a button gives nullopt, which does not equal
                        // positive and so counts as a refusal.
                        return pressed == BNDialogButtonType::positive;
                    });
    }
    const bool first = current.isEmpty();
    return asked
        .then(&guard,
              [this, isEmail, first](bool change) -> QFuture<void> {
                  if (!change)
                      return done();
                  return showSetBindDialog(isEmail, first).then(&guard, [this](std::optional<bool> bound) {
                      // Tests for the presence of an answer and not its value, so an answer of
                      // false reloads the settings too.
                      if (bound)
                          loadSettingData();
                  });
              })
        .unwrap();
}

QFuture<void> MineInfoUtil::onPwd()
{
    // Captured by value below, because the continuations run after onPwd has returned and its
    // locals are gone.
    const auto reload = [this](bool answered) {
        if (answered)
            loadSettingData();
    };
    // An account with a password gets the change dialog, which is told which addresses exist so it
    // can choose its form; one without gets the dialog that sets a first password.
    if (setting.has_password) {
        return showSetPwdDialog(!setting.email.isEmpty(), !setting.pnumber.isEmpty())
            .then(&guard, [reload](const QVariant &answer) { reload(answer.isValid()); });
    }
    return showSetPwdSetDialog().then(&guard, [reload](std::optional<bool> answer) { reload(answer.has_value()); });
}
