/*
 * Offers two ways to open a document: a left click runs the add callback, and a drop goes through
 * dropUrls(), which checks the file's extension, reads it and passes bytes, name and path on. The
 * drag handlers keep one flag that picks the background colour.
 */
#include "views/home/pdf/view/pdf_empty.h"

#include "app/utils/app_overlay.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "views/main/app_images.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PdfEmpty::PdfEmpty(std::function<void()> onAddFile, DragFile onDragFile, QWidget *parent)
    : QWidget(parent), onAddFile_(std::move(onAddFile)), onDragFile_(std::move(onDragFile))
{
    // Without this Qt delivers none of the drag and drop events handled below.
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    auto *picture = new QLabel(this);
    picture->setPixmap(AppImages::pixmap(QStringLiteral("home_pdf_pick.png"), kPictureSide));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    auto *text = new QLabel(LocaleTextUtil::text(QStringLiteral("hint_pdf_pick_drag")), this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 14px;"));
    column->addWidget(text);
    column->addStretch(1);
}

void PdfEmpty::dropUrls(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    // Further files of the same drop are ignored. A URL that isn't a local file gives an empty
    // path.
    const QString path = urls.first().toLocalFile();
    // Exactly "pdf" or "PDF": unlike the document lists, the drop zone takes no other spelling.
    if (!FileUtil::suffix_pdf().contains(FileUtil::fileExtensionName(path))) {
        AppOverlay::toastKey(QStringLiteral("hint_pdf_pick_type"));
        return;
    }
    // An unreadable file goes on without bytes: the controller tries the path itself.
    std::optional<QByteArray> bytes;
    // Read whole, on the calling thread. An empty file that opens still passes an empty array,
    // which differs from the missing value of a file that failed to open.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (onDragFile_)
        onDragFile_(bytes, QFileInfo(path).fileName(), path);
}

void PdfEmpty::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(dragging_ ? kDragging : kIdle));
    painter.drawRoundedRect(rect(), 8, 8);
}

void PdfEmpty::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the zone and let go outside does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onAddFile_)
        onAddFile_();
}

void PdfEmpty::dragEnterEvent(QDragEnterEvent *event)
{
    // Leaving the event unaccepted means Qt sends no drop for this drag. Any URL gets in here; its
    // type is checked on the drop.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDragging(true);
}

void PdfEmpty::dragLeaveEvent(QDragLeaveEvent *)
{
    setDragging(false);
}

void PdfEmpty::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // Qt sends no leave event after a drop, so the highlight has to be cleared here too.
    setDragging(false);
    dropUrls(event->mimeData()->urls());
}

void PdfEmpty::setDragging(bool dragging)
{
    // Repaints only on a real change.
    if (dragging_ == dragging)
        return;
    dragging_ = dragging;
    update();
}
