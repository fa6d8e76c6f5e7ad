#include "views/mine/mine_widgets.h"

#include "app/utils/app_overlay.h"
#include "app/utils/clipboard_util.h"
#include "design/bn_circle_border.h"
#include "design/bn_network_image.h"
#include "views/dialog/titled_dialog_frame.h"
#include "views/login/login_controls.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *picture(const QString &name, int side, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(side, side);
    // The pixmap is stretched to the square label, so a picture that is not square would be
    // distorted.
    label->setScaledContents(true);
    label->setPixmap(QPixmap(mineImage(name)));
    return label;
}

} // namespace

QString mineImage(const QString &name)
{
    return QStringLiteral(":/assets/images/") + name;
}

QWidget *mineAvatar(const QString &address, int side, qreal ring, QWidget *parent)
{
    BNNetworkImageOptions options;
    options.width = side;
    options.height = side;
    // Loading and failure each get their own label, since a widget can sit in only one place.
    // Neither has a parent yet; they are handed over in the options.
    options.placeholder = picture(QStringLiteral("mine_user.png"), side, nullptr);
    options.errorView = picture(QStringLiteral("mine_user.png"), side, nullptr);
    auto *image = new BNNetworkImage(address, options);
    image->setObjectName(QStringLiteral("mineAvatarImage"));
    image->setFixedSize(side, side);
    // The radius is half the frame's width, ring included. With side 40 and ring 2 it is 22, and
    // the frame below is 44 wide, which makes a full circle.
    auto *frame = new BNCircleBorder(ring, side / 2.0 + ring, QColor(0xE5, 0xE6, 0xEB), Qt::white, image, parent);
    frame->setObjectName(QStringLiteral("mineAvatar"));
    frame->setFixedSize(side + int(2 * ring), side + int(2 * ring));
    return frame;
}

QPushButton *mineMenuEntry(const QString &text, const QString &icon, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(mineImage(icon)), text, parent);
    button->setIconSize(QSize(20, 20));
    button->setFixedHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 16px; border: none; "
                                         "background: transparent; } QPushButton:hover { background: #F2F3F5; }"));
    // The button is also the context object, so the connection ends with it. The callback must not
    // be empty, because a click calls it unchecked.
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] { onTap(); });
    return button;
}

QLabel *mineHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: 600;"));
    return label;
}

void mineCopy(const QString &text)
{
    // Returning early keeps what is on the clipboard and avoids announcing a copy that did not
    // happen.
    if (text.isEmpty())
        return;
    copyClipboard(text);
    AppOverlay::toastKey(QStringLiteral("success_copy"));
}

MineInfoLine::MineInfoLine(QWidget *parent) : QFrame(parent)
{
    setFixedHeight(1);
    setStyleSheet(QStringLiteral("background: #EDEEF1;"));
}

QVBoxLayout *mineDialogBody(QWidget *dialog, const QString &title, int width, int height, QMargins padding)
{
    const TitledDialogFrame frame = makeTitledDialogFrame(dialog, QSize(width, height), title, padding);
    // A fixed height is a minimum and a maximum together, so both are reset to let the content
    // decide. The width is left as the frame set it.
    if (height <= 0) {
        dialog->setMinimumHeight(0);
        dialog->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    return frame.body;
}
