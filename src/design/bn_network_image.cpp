#include "design/bn_network_image.h"

#include "design/image_cache_manager.h"
#include "ostrel/svg_cache_network_loader.h"

#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace network_image_detail {

// One source shared by all images; it stays empty until setSvgSource() is called.
BNNetworkImage::SvgSource &svgSource()
{
    static BNNetworkImage::SvgSource source;
    return source;
}

} // namespace network_image_detail

BNNetworkImage::BNNetworkImage(const QString &address, BNNetworkImageOptions options, QWidget *parent)
    : QWidget(parent), m_address(address), m_options(std::move(options))
{
    if (m_options.width)
        setFixedWidth(*m_options.width);
    if (m_options.height)
        setFixedHeight(*m_options.height);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the views to the layout makes them children of this widget. Both start hidden, and
    // showOnly() decides which one is seen.
    for (QWidget *view : {m_options.placeholder, m_options.errorView}) {
        if (view) {
            layout->addWidget(view);
            view->hide();
        }
    }

    // Nothing is loaded here, so the state stays State::empty and no signal is sent.
    if (m_address.isEmpty()) {
        showOnly(m_options.placeholder ? m_options.placeholder : m_options.errorView);
        return;
    }
    m_state = State::loading;
    showOnly(m_options.placeholder);
    // The load can outlast the widget, so both continuations check this pointer before they touch
    // a member.
    QPointer<BNNetworkImage> self(this);
    const QUrl url(m_address);
    if (isSvgAddress(m_address)) {
        // While it loads, or when it cannot, the placeholder or an empty box stands in.
        loadSvg(url).then(this, [self](QFuture<QByteArray> done) {
            if (!self)
                return;
            // The result is read only when there is one; a future without a result ends in
            // State::failed, as does a document that does not parse.
            auto renderer = done.resultCount() > 0 ? std::make_unique<QSvgRenderer>(done.result()) : nullptr;
            if (renderer && renderer->isValid()) {
                self->m_svg = std::move(renderer);
                self->showOnly(nullptr);
                self->setState(State::vector);
            } else {
                // showOnly() is not called here, so the placeholder stays visible.
                self->setState(State::failed);
            }
        });
        return;
    }
    ImageCacheManager &cache = m_options.cacheManager ? *m_options.cacheManager : ImageCacheManager::defaultManager();
    cache.fetch(url).then(this, [self](QFuture<QByteArray> done) {
        if (!self)
            return;
        QImage image;
        if (done.resultCount() > 0)
            image.loadFromData(done.result());
        if (image.isNull()) {
            self->showOnly(self->m_options.errorView ? self->m_options.errorView : self->m_options.placeholder);
            self->setState(State::failed);
            return;
        }
        self->m_raster = image;
        // m_raster keeps the full picture for sizes and rasterImage(), while m_shown is what gets
        // painted.
        self->m_shown = BNShrunkImage(image);
        self->showOnly(nullptr);
        self->setState(State::raster);
        // The size hint now follows the picture instead of the placeholder, so the parent layout
        // has to ask again.
        self->updateGeometry();
    });
}

BNNetworkImage::~BNNetworkImage() = default;

bool BNNetworkImage::isSvgAddress(const QString &address)
{
    // The match may be anywhere in the address, so "logo.svg?v=2" counts, while "logo.Svg" is
    // loaded as a raster image.
    return address.contains(QStringLiteral(".svg")) || address.contains(QStringLiteral(".SVG"));
}

void BNNetworkImage::setSvgSource(SvgSource source)
{
    network_image_detail::svgSource() = std::move(source);
}

QFuture<QByteArray> BNNetworkImage::loadSvg(const QUrl &url)
{
    if (const auto &source = network_image_detail::svgSource())
        return source(url);
    return SvgCacheNetworkLoader(url).prepareMessage();
}

void BNNetworkImage::setState(State state)
{
    // Stored before the signal, so a slot that calls state() sees the new value.
    m_state = state;
    update();
    emit stateChanged(state);
}

// nullptr hides both views.
void BNNetworkImage::showOnly(QWidget *view)
{
    for (QWidget *candidate : {m_options.placeholder, m_options.errorView}) {
        if (candidate)
            candidate->setVisible(candidate == view);
    }
}

QWidget *BNNetworkImage::shownView() const
{
    for (QWidget *candidate : {m_options.placeholder, m_options.errorView}) {
        // isHidden() tells whether this view itself was hidden. isVisible() would also be false
        // while the parent is not yet on screen, and the size hint would then miss the
        // placeholder.
        if (candidate && !candidate->isHidden())
            return candidate;
    }
    return nullptr;
}

QSize BNNetworkImage::sizeHint() const
{
    QSize natural = m_state == State::raster ? m_raster.size()
                    : m_svg                  ? m_svg->defaultSize()
                                             : QSize(0, 0);
    if (QWidget *view = shownView())
        natural = view->sizeHint();
    return QSize(m_options.width.value_or(natural.width()), m_options.height.value_or(natural.height()));
}

QRectF BNNetworkImage::pictureRect() const
{
    QSizeF natural;
    if (m_state == State::vector && m_svg) {
        // SVG documents are fitted to contain.
        natural = QSizeF(m_svg->defaultSize()).scaled(size(), Qt::KeepAspectRatio);
    } else if (m_state == State::raster) {
        // Raster images shrink to fit but never grow.
        natural = m_raster.size();
        // In a 100 x 100 view a 400 x 200 image becomes 100 x 50, while a 40 x 20 one keeps its
        // size.
        if (natural.width() > width() || natural.height() > height())
            natural = natural.scaled(size(), Qt::KeepAspectRatio);
    } else {
        return {};
    }
    return QStyle::alignedRect(layoutDirection(), m_options.alignment, natural.toSize(), rect());
}

void BNNetworkImage::paintEvent(QPaintEvent *)
{
    if (m_state != State::vector && m_state != State::raster)
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = pictureRect();
    if (m_state == State::vector)
        m_svg->render(&painter, target);
    else
        m_shown.draw(painter, target);
}
