// Gallery picture of the material manager with two of four materials chosen, their pictures served by the
// local API server.
#include "gallery.h"

#include "api_server/api_server.h"
#include "app/generated/app_translation.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/service_locator.h"
#include "design/bn_network_image.h"
#include "design/design_translation.h"
#include "print/pdf_image_util.h"
#include "views/template/new_template/material_manager/material_manager_dialog.h"
#include "views/template/new_template/material_manager/material_manager_logic.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPainterPath>
#include <QTemporaryDir>

namespace gallery_material {

// A black-on-transparent material of the kind the manager makes: a filled shape.
QByteArray materialPicture(int index)
{
    // A new QImage holds undefined pixels, so it is filled with transparent before anything is
    // drawn.
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The remainder picks the shape: 0 a circle, 1 a rounded box, 2 a heart, and 3 falls to the
    // default, a triangle. Index 5 would give the rounded box again.
    switch (index % 4) {
    case 0:
        painter.drawEllipse(QRectF(15, 15, 90, 90));
        break;
    case 1:
        painter.drawRoundedRect(QRectF(20, 30, 80, 60), 12, 12);
        break;
    case 2: {
        QPainterPath heart;
        // Starts at the lower tip, runs up the left side to the notch at (60, 40) and comes back
        // down the right. The control points mirror each other about x = 60, such as 10 and 110,
        // so a change on one side needs its match on the other.
        heart.moveTo(60, 100);
        heart.cubicTo(10, 65, 20, 20, 60, 40);
        heart.cubicTo(100, 20, 110, 65, 60, 100);
        painter.drawPath(heart);
        break;
    }
    default:
        painter.drawPolygon(QPolygonF({QPointF(60, 12), QPointF(108, 104), QPointF(12, 104)}));
    }
    // The painter has to let go of the image before its pixels are turned into bytes.
    painter.end();
    return PdfImageUtil::covertImage(image);
}

// Writes four pictures into the local server's folder, lists them as materials that point at the
// server, then builds the dialog and keeps the event loop running until its images have arrived.
void materialPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    gallery_dev::useScratchFolders();
    // Declared before the server, so the folder is removed only after the server is gone.
    QTemporaryDir serverDir;
    ApiServer server(serverDir.path());
    server.start();
    // Entry 0 is the add tile, so material i stands at i + 1 in this list.
    QList<IconBean> members(1);
    members[0].id = QLatin1String(MaterialManagerState::addTileId);
    for (int i = 0; i < 4; ++i) {
        // The same relative path is used on disk and in the address: for i = 2 the file is
        // objects/materials/2.png and the address ends in /oss/materials/2.png. Change both
        // together.
        const QString path = QStringLiteral("materials/%1.png").arg(i);
        const QString file = QDir(server.dataDir()).filePath(QStringLiteral("objects/") + path);
        // Opening a QFile for writing does not create missing folders.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(materialPicture(i));
        IconBean material;
        material.id = QStringLiteral("m%1").arg(i);
        material.icon = server.origin() + QStringLiteral("/oss/") + path;
        members << material;
    }
    auto *dialog = new MaterialManagerDialog(ServiceLocator::instance(), members);
    // Chooses entries 1 and 3, which are m0 and m2, the circle and the heart.
    dialog->logic()->onAddSelection(members.at(1));
    dialog->logic()->onAddSelection(members.at(3));
    QWidget *card = gallery_dev::inCard(dialog);
    // Lets show() lay out the card and start its widgets without a window on the screen.
    card->setAttribute(Qt::WA_DontShowOnScreen);
    card->show();
    // The pictures arrive from the server; the wait is bounded so a missing one only leaves its tile empty.
    QElapsedTimer waited;
    waited.start();
    // Looks up the images on each call, so tiles that the dialog adds later are counted too. A
    // failed image counts as finished, so it does not use up the whole wait.
    const auto loaded = [dialog] {
        const QList<BNNetworkImage *> images = dialog->findChildren<BNNetworkImage *>();
        return std::all_of(images.cbegin(), images.cend(), [](const BNNetworkImage *image) {
            return image->state() == BNNetworkImage::State::raster || image->state() == BNNetworkImage::State::failed;
        });
    };
    // The images can only load while events are handled. Each round takes up to about 20 ms, and
    // no new one starts after 5 seconds.
    while (!loaded() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    g.save(QStringLiteral("material_manager_dialog"), card, {}, gallery_dev::maskedBackdrop());
    gallery_dev::installSampleTexts();
}

} // namespace gallery_material

TAGWELL_GALLERY_PICTURES(gallery_material::materialPictures);
