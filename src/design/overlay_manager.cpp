#include "design/overlay_manager.h"

#include "design/bn_loading_widget.h"
#include "design/bn_toast_widget.h"
#include "design/design_clock.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace overlay_detail {

// A full-window layer above the screen: paints its mask and reports clicks that land outside its view.
class OverlayLayer : public QWidget {
public:
    OverlayLayer(QWidget *host, QColor mask) : QWidget(host), m_mask(mask)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(host->rect());
    }
    void setView(QWidget *view) { m_view = view; }
    void setOnOutsideClick(std::function<void()> fn) { m_onOutsideClick = std::move(fn); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_mask.alpha() == 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), m_mask);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_view && m_view->geometry().contains(event->position().toPoint()))
            return;
        if (m_onOutsideClick)
            m_onOutsideClick();
    }

private:
    QColor m_mask;
    std::function<void()> m_onOutsideClick;
    QPointer<QWidget> m_view;
};

} // namespace overlay_detail

using overlay_detail::OverlayLayer;

OverlayManager::OverlayManager(QObject *parent) : QObject(parent)
{
    m_loadingBuilder = [](const QString &text) { return new BNLoadingWidget(text); };
    m_toastBuilder = [](const QString &text) { return new BNToastWidget(text); };
}

OverlayManager &OverlayManager::instance()
{
    static OverlayManager *manager = new OverlayManager(qApp);
    return *manager;
}

void OverlayManager::setHost(QWidget *host)
{
    if (m_host == host)
        return;
    closeAll();
    if (m_host) {
        m_host->removeEventFilter(this);
        disconnect(m_host, nullptr, this, nullptr);
    }
    m_host = host;
    if (m_host) {
        m_host->installEventFilter(this);
        // A window that goes away takes its overlays along; their callers still get an answer.
        connect(m_host, &QObject::destroyed, this, [this] { closeAll(); });
    }
}

QWidget *OverlayManager::requireHost()
{
    if (!m_host) {
        QWidget *window = QApplication::activeWindow();
        if (!window) {
            // Without any window the overlays still live somewhere, so callers' results still complete.
            m_fallbackHost = std::make_unique<QWidget>();
            m_fallbackHost->resize(800, 600);
            window = m_fallbackHost.get();
        }
        setHost(window);
    }
    return m_host;
}

bool OverlayManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutAll();
    return QObject::eventFilter(watched, event);
}

void OverlayManager::layoutAll()
{
    if (!m_host)
        return;
    for (const auto &entry : m_entries) {
        if (entry.kind == Kind::Attached)
            placeAttached(entry);
        else if (entry.layer)
            entry.layer->setGeometry(m_host->rect());
    }
    if (m_loadingLayer)
        m_loadingLayer->setGeometry(m_host->rect());
    placeToast();
}

QFuture<QVariant> OverlayManager::showDialog(QWidget *view, bool clickMaskDismiss, const QString &tag)
{
    QWidget *host = requireHost();
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    auto *layer = new OverlayLayer(host, QColor::fromRgba(kMaskColor));
    auto *layout = new QGridLayout(layer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 0, 0, Qt::AlignCenter);
    layer->setView(view);
    if (clickMaskDismiss) {
        QPointer<QWidget> self(view);
        layer->setOnOutsideClick([this, self] { dismissContaining(self); });
    }
    m_entries.push_back({Kind::Dialog, layer, view, nullptr, {}, tag, promise, nullptr});
    layer->show();
    layer->raise();
    if (m_loadingLayer)
        m_loadingLayer->raise();
    if (m_toast)
        m_toast->raise();
    emit overlaysChanged();
    return promise->future();
}

QFuture<QVariant> OverlayManager::showAttached(QWidget *view, QWidget *target, const AttachOptions &options)
{
    QWidget *host = requireHost();
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    QWidget *layer = nullptr;
    if (options.penetrate) {
        view->setParent(host);
        layer = view;
    } else {
        auto *barrier = new OverlayLayer(host, Qt::transparent);
        view->setParent(barrier);
        barrier->setView(view);
        QPointer<QWidget> self(view);
        barrier->setOnOutsideClick([this, self] { dismissContaining(self); });
        layer = barrier;
    }
    m_entries.push_back({Kind::Attached, layer, view, target, options.alignment, options.tag, promise,
                         options.onDismiss});
    placeAttached(m_entries.back());
    layer->show();
    view->show();
    layer->raise();
    if (m_loadingLayer)
        m_loadingLayer->raise();
    if (m_toast)
        m_toast->raise();
    emit overlaysChanged();
    return promise->future();
}

void OverlayManager::placeAttached(const Entry &entry)
{
    if (!m_host || !entry.view)
        return;
    if (entry.layer != entry.view)
        entry.layer->setGeometry(m_host->rect());
    QWidget *frame = entry.layer == entry.view ? m_host.data() : entry.layer.data();
    const QSize size = entry.view->sizeHint().expandedTo(entry.view->minimumSize()).boundedTo(entry.view->maximumSize());
    QRect anchor(QPoint(frame->width() / 2, frame->height() / 2), QSize(0, 0));
    if (entry.target && entry.target->isVisible())
        anchor = QRect(entry.target->mapTo(m_host->window(), QPoint(0, 0)) - m_host->mapTo(m_host->window(), QPoint(0, 0)),
                       entry.target->size());
    const Qt::Alignment align = entry.alignment;
    int x = anchor.x() + (anchor.width() - size.width()) / 2;
    if (align & Qt::AlignLeft)
        x = anchor.left();
    else if (align & Qt::AlignRight)
        x = anchor.right() + 1 - size.width();
    int y = anchor.bottom() + 1;
    if (align & Qt::AlignTop)
        y = anchor.top() - size.height();
    else if (align & Qt::AlignVCenter)
        y = anchor.y() + (anchor.height() - size.height()) / 2;
    // Keep the pop-up inside the window.
    x = std::clamp(x, 0, std::max(0, frame->width() - size.width()));
    y = std::clamp(y, 0, std::max(0, frame->height() - size.height()));
    entry.view->setGeometry(QRect(QPoint(x, y), size));
}

bool OverlayManager::dismiss(const QVariant &result, const QString &tag)
{
    if (!tag.isEmpty()) {
        for (std::size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i].tag == tag) {
                closeEntry(i, result);
                return true;
            }
        }
        return false;
    }
    if (closeLoading())
        return true;
    if (m_entries.empty())
        return false;
    closeEntry(m_entries.size() - 1, result);
    return true;
}

bool OverlayManager::dismissContaining(const QWidget *widget, const QVariant &result)
{
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        const QWidget *view = m_entries[i].view;
        if (view && widget && (view == widget || view->isAncestorOf(widget))) {
            closeEntry(i, result);
            return true;
        }
    }
    return false;
}

bool OverlayManager::isOpen(const QString &tag) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.tag == tag; });
}

QWidget *OverlayManager::topView() const
{
    return m_entries.empty() ? nullptr : m_entries.back().view.data();
}

void OverlayManager::closeEntry(std::size_t index, const QVariant &result)
{
    Entry entry = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
    if (entry.layer) {
        entry.layer->hide();
        entry.layer->deleteLater();
    }
    if (entry.view && entry.view != entry.layer) {
        entry.view->hide();
        entry.view->deleteLater();
    }
    if (entry.onDismiss)
        entry.onDismiss();
    entry.promise->addResult(result);
    entry.promise->finish();
    emit overlaysChanged();
}

void OverlayManager::closeAll()
{
    while (!m_entries.empty())
        closeEntry(m_entries.size() - 1, {});
    closeLoading();
    if (m_toast) {
        m_toast->deleteLater();
        m_toast = nullptr;
    }
}

void OverlayManager::showLoading(const QString &message)
{
    QWidget *host = requireHost();
    closeLoading();
    auto *layer = new OverlayLayer(host, Qt::transparent);
    auto *layout = new QGridLayout(layer);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = m_loadingBuilder(message);
    layout->addWidget(view, 0, 0, Qt::AlignCenter);
    layer->setView(view);
    m_loadingLayer = layer;
    m_loadingView = view;
    layer->show();
    layer->raise();
    if (m_toast)
        m_toast->raise();
    emit overlaysChanged();
}

bool OverlayManager::closeLoading()
{
    if (!m_loadingLayer)
        return false;
    m_loadingLayer->hide();
    m_loadingLayer->deleteLater();
    m_loadingLayer = nullptr;
    m_loadingView = nullptr;
    emit overlaysChanged();
    return true;
}

void OverlayManager::showToast(const QString &text)
{
    QWidget *host = requireHost();
    if (m_toast)
        m_toast->deleteLater();
    m_toast = m_toastBuilder(text);
    m_toast->setParent(host);
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeToast();
    m_toast->show();
    m_toast->raise();
    const quint64 generation = ++m_toastGeneration;
    DesignClock::current().singleShot(kToastMs, this, [this, generation] {
        if (generation != m_toastGeneration || !m_toast)
            return;
        m_toast->deleteLater();
        m_toast = nullptr;
        emit overlaysChanged();
    });
    emit overlaysChanged();
}

void OverlayManager::placeToast()
{
    if (!m_toast || !m_host)
        return;
    const QSize size = m_toast->sizeHint().boundedTo(m_host->size());
    m_toast->setGeometry((m_host->width() - size.width()) / 2, m_host->height() - size.height() - kToastBottomOffset,
                         size.width(), size.height());
}
