/*
 * Builds a centred empty view whose one button opens the sign-in dialog. The page takes the button
 * into its layout, and the language callback sets the texts of both.
 */
#include "views/scene/scene_empty_login_page.h"

#include "views/scene/scene_style.h"

#include "app/utils/app_images.h"
#include "design/bn_button.h"
#include "design/bn_empty_page.h"
#include "design/bn_language_change.h"

#include <QLabel>
#include "views/dialog/dialog_registry.h"

#include <QVBoxLayout>

SceneEmptyLoginPage::SceneEmptyLoginPage(QWidget *parent) : QWidget(parent)
{
    BNButtonOptions options;
    options.onTap = [] { showLoginDialog(); };
    options.fillColor = QColor::fromRgba(scene_style::kBlue);
    options.cornerRadius = 4;
    options.height = kButtonHeight;
    options.padding = QMargins(24, 0, 24, 0);
    options.textStyle = BNTextStyle{Qt::white, 14, 400, std::nullopt};
    button_ = new BNButton(std::move(options));
    // The text starts empty; only the language callback below fills it in.
    page_ = new BNEmptyPage(mipmap(QStringLiteral("empty/empty_data.png")), QString(), {button_});
    // Registered after both widgets are made, because the callback dereferences button_ and page_.
    BNLanguageChange::watch(this, [this] {
        button_->setText(scene_style::text(QStringLiteral("generic_go_login")));
        page_->textLabel()->setText(scene_style::text(QStringLiteral("hint_to_login_tip")));
    });
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(page_, 0, Qt::AlignCenter);
    layout->addStretch(1);
}
