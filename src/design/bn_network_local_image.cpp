/*
 * Chooses one of three sources at construction: bytes are decoded at once, a local path is read on
 * another thread, and anything else goes to a child BNNetworkImage. The first two fill m_image,
 * which this widget paints itself; with the child present, sizeHint() defers to it and
 * paintEvent() does nothing.
 */
#include "design/bn_network_local_image.h"

#include "async/handed_back.h"
#include "design/bn_network_image.h"
#include "ostrel/url_check.h"

#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

BNNetworkLocalImage::BNNetworkLocalImage(const QString &pathOrAddress, std::optional<QByteArray> bytes,
                                         Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_alignment(alignment)
{
    // Bytes win over the path. If they do not decode, the state is still State::bytes, with a null
    // image and a size hint of 0 x 0.
    if (bytes) {
        m_state = State::bytes;
        m_image.loadFromData(*bytes);
        return;
    }
    // An empty path also goes on to the network branch, where the child stays in State::empty.
    if (!pathOrAddress.isEmpty() && !UrlCheck::isWebAddress(pathOrAddress)) {
        // A local path: the file is looked for off the UI thread, and until then nothing shows. The answer is
        // handed back, as continuing a future a pool thread finishes can run the continuation twice.
        m_state = State::checkingFile;
        QPointer<BNNetworkLocalImage> self(this);
        runHandedBack([pathOrAddress] {
            QImage image;
            if (QFileInfo(pathOrAddress).isFile())
                image.load(pathOrAddress);
            // The flag says only that the path exists, so State::file can come with a null image,
            // for instance for a folder.
            return std::make_pair(QFileInfo::exists(pathOrAddress), image);
        }).then(this, [self](std::pair<bool, QImage> found) {
            if (!self)
                return;
            // The image is in place before setState() emits, so listeners can read image() at
            // once.
            self->m_image = found.second;
            self->updateGeometry();
            self->setState(found.first ? State::file : State::missingFile);
        });
        return;
    }
    m_state = State::network;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BNNetworkImageOptions options;
    options.alignment = Qt::AlignCenter;
    m_network = new BNNetworkImage(pathOrAddress, options, this);
    layout->addWidget(m_network);
}

void BNNetworkLocalImage::setState(State state)
{
    m_state = state;
    update();
    emit stateChanged(state);
}

QSize BNNetworkLocalImage::sizeHint() const
{
    if (m_network)
        return m_network->sizeHint();
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

void BNNetworkLocalImage::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || m_network)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Small images are enlarged too: 40 x 20 in a 100 x 100 view is drawn at 100 x 50.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QStyle::alignedRect(layoutDirection(), m_alignment, fitted, rect()), m_image);
}
