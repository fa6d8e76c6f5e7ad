// Shows modal dialogs, attached pop-ups, the loading overlay and toasts above one host window; on the UI
// thread only (the calls check it).
#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OverlayManager : public QObject {
    Q_OBJECT
public:
    using TextViewBuilder = std::function<QWidget *(const QString &text)>;

    static constexpr int kToastMs = 2000;
    // A toast appears no sooner than this after the one before it went away.
    static constexpr int kToastGapMs = 100;
    // How long dialogs, pop-ups, the loading overlay and toasts take to come in, and toasts to go.
    static constexpr int kAnimationMs = 200;
    // A debounced dialog shown again under the same tag this soon after the open one (a double click) is
    // not shown twice.
    static constexpr int kDebounceMs = 300;
    static constexpr int kToastBottomOffset = 40;
    static constexpr QRgb kMaskColor = 0x66000000;

    struct AttachOptions {
        // Where the pop-up stands relative to its target; 0 means below the target, centred on it.
        Qt::Alignment alignment;
        QString tag;
        // Clicks outside the pop-up reach the screen beneath instead of closing it.
        bool penetrate = false;
        std::function<void()> onDismiss;
    };

    // The application's manager, over its main window; the composition root hands it to the screens.
    static OverlayManager &instance();
    // A manager of another window's overlays (a test's window among them).
    explicit OverlayManager(QObject *parent = nullptr);

    // The window whose area the overlays cover.
    void setHost(QWidget *host);
    QWidget *host() const { return m_host; }

    // Builders of the loading and toast views; the kit's BNLoadingWidget and BNToastWidget by default.
    void setLoadingBuilder(TextViewBuilder builder) { m_loadingBuilder = std::move(builder); }
    void setToastBuilder(TextViewBuilder builder) { m_toastBuilder = std::move(builder); }

    // Shows view (ownership passes) centred over a mask. The future completes when the dialog closes,
    // with the result handed to dismiss, or an invalid QVariant. With debounce, a show within kDebounceMs
    // of an open dialog of the same tag drops view and answers with the open dialog's future; without it
    // dialogs of one tag stack.
    QFuture<QVariant> showDialog(QWidget *view, bool clickMaskDismiss = true, const QString &tag = {},
                                 bool debounce = false);
    // Shows view as a pop-up next to target; a click outside closes it without a result.
    QFuture<QVariant> showAttached(QWidget *view, QWidget *target, const AttachOptions &options);

    // With a tag: closes the newest dialog of that tag. Without: the loading overlay when it shows, else the
    // newest dialog or pop-up. Answers whether something closed.
    bool dismiss(const QVariant &result = {}, const QString &tag = {});
    // Closes the dialog or pop-up that holds widget (the view itself or one inside it).
    bool dismissContaining(const QWidget *widget, const QVariant &result = {});
    bool isOpen(const QString &tag) const;
    int openCount() const { return int(m_entries.size()); }
    // The newest dialog's or pop-up's view, or nullptr.
    QWidget *topView() const;

    void showLoading(const QString &message);
    bool closeLoading();
    bool isLoading() const { return !m_loadingLayer.isNull(); }
    QWidget *loadingView() const { return m_loadingView; }

    // Shows text at the bottom centre for kToastMs; a newer toast replaces the one showing. toastView() holds
    // the newest toast at once, though it fades in only kToastGapMs after the one before it left.
    void showToast(const QString &text);
    QWidget *toastView() const { return m_toast; }

signals:
    void overlaysChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Dialog, Attached };
    struct Entry {
        Kind kind;
        QPointer<QWidget> layer;  // mask or barrier; the card itself for a pop-up that lets clicks through
        QPointer<QWidget> view;
        QPointer<QWidget> target;
        Qt::Alignment alignment;
        QString tag;
        std::shared_ptr<QPromise<QVariant>> promise;
        std::function<void()> onDismiss;
        qint64 shownAtMs = 0;
    };

    QWidget *requireHost();
    void closeEntry(std::size_t index, const QVariant &result);
    void closeAll();
    void layoutAll();
    void placeAttached(const Entry &entry);
    void placeToast();
    // Transitions only run on a window someone sees; an unseen one's first picture shows overlays whole.
    bool animates() const { return m_host && m_host->isVisible(); }
    void releaseToast();

    QPointer<QWidget> m_host;
    std::vector<Entry> m_entries;
    QPointer<QWidget> m_loadingLayer;
    QPointer<QWidget> m_loadingView;
    QPointer<QWidget> m_toast;
    quint64 m_toastGeneration = 0;
    // When the last toast went away; none has yet while unset.
    std::optional<qint64> m_toastGoneAtMs;
    TextViewBuilder m_loadingBuilder;
    TextViewBuilder m_toastBuilder;
    std::unique_ptr<QWidget> m_fallbackHost;
};
