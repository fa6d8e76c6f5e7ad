/*
 * Builds a row with the list's path on the left and up to three buttons pushed to the right, in
 * the order upload, add, delete. Each button is created through menu() only when its flag is set;
 * otherwise its pointer stays nullptr. The row is fixed once built, so a change of title or of the
 * buttons offered calls for a new one.
 */
#include "views/cloud/subview/cloud_top_menu.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "views/main/app_images.h"
#include "views/scene/scene_style.h"
#include "views/template/subview/scene_check_bar.h"

#include <QHBoxLayout>
#include <QLabel>

CloudTopMenu::CloudTopMenu(bool isData, std::function<void()> onDelete, bool showDelete, const QString &title,
                           CloudTopMenuOptions options, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(10);
    const QString place =
        LocaleTextUtil::text(isData ? QStringLiteral("template_cloud_data") : QStringLiteral("template_cloud_label"));
    path_ = new QLabel;
    // Rich text lets a single label show the place in grey and the title in dark.
    path_->setTextFormat(Qt::RichText);
    // Place and title are escaped because a title holding an ampersand or angle bracket would
    // otherwise be read as formatting. The four-argument arg fills the places in one pass, so a
    // title that itself contains %1 is left as it is.
    path_->setText(QStringLiteral("<span style=\"color:%1\">%2 &gt; </span><span style=\"color:%3\">%4</span>")
                        .arg(QColor::fromRgba(scene_style::kTextGrey).name(), place.toHtmlEscaped(),
                             QColor::fromRgba(scene_style::kTextDark).name(), title.toHtmlEscaped()));
    row->addWidget(path_);
    row->addStretch(1);
    // options was taken by value, so its callbacks can be moved into the buttons without touching
    // the caller's copy.
    if (options.showUpload) {
        upload_ = menu(QStringLiteral("ic_cloud_upload.png"), std::move(options.onUpload),
                        LocaleTextUtil::text(QStringLiteral("generic_upload")));
        row->addWidget(upload_);
    }
    if (options.showAdd) {
        add_ = menu(QStringLiteral("ic_file_add.png"), std::move(options.onAdd),
                     LocaleTextUtil::text(QStringLiteral("generic_add")));
        row->addWidget(add_);
    }
    if (showDelete) {
        // Delete is the one button in red; its callback and flag come as separate arguments rather
        // than through options.
        delete_ = menu(QStringLiteral("ic_cloud_delete.png"), std::move(onDelete),
                        LocaleTextUtil::text(QStringLiteral("generic_delete_file")), true);
        row->addWidget(delete_);
    }
}

// The button is returned without a parent: the caller has to put it in a layout or otherwise take
// ownership, as the constructor does with addWidget.
BNButton *CloudTopMenu::menu(const QString &icon, std::function<void()> onTap, const QString &text, bool red)
{
    BNButtonOptions o;
    // An empty callback becomes one that does nothing, so a list can show a button before it has
    // an action for it.
    o.onTap = onTap ? std::move(onTap) : [] {};
    o.fillColor = QColor(Qt::white);
    o.height = 28;
    o.cornerRadius = 4;
    o.padding = QMargins(10, 0, 10, 0);
    o.icon = AppImages::pixmap(icon, 17);
    o.iconSize = QSize(17, 17);
    o.spacing = 5;
    o.text = text;
    o.textStyle = BNTextStyle{QColor::fromRgba(red ? SceneCheckBar::kDeleteRed : scene_style::kBlue), 12, 400, std::nullopt};
    o.cursor = Qt::PointingHandCursor;
    return new BNButton(std::move(o));
}
