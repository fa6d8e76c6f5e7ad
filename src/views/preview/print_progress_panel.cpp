#include "views/preview/print_progress_panel.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "design/bn_retire.h"
#include "design/design_clock.h"
#include "design/overlay_manager.h"
#include "plugins/printer/print_progress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kTextColor = 0xFF484A4D;
constexpr QRgb kGrey = 0xFF8F959E;
constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kBorder = 0xFFDCDCDC;
constexpr int kPadding = 14;
constexpr int kRadius = 8;
// A job of more labels than a bar has steps moves its bar by whole steps.
constexpr qint64 kBarSteps = 1000000;

QPointer<PrintProgressPanel> &panel()
{
    static QPointer<PrintProgressPanel> shown;
    return shown;
}

QLabel *label(QRgb colour, int size)
{
    auto *text = new QLabel;
    text->setStyleSheet(QStringLiteral("color: #%1; font-size: %2px; background: transparent;")
                            .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                            .arg(size));
    return text;
}

} // namespace

// One job: its text and count over the bar and the Cancel button while it runs, its result once it ended.
class PrintProgressPanel::Row : public QWidget {
public:
    explicit Row(int id) : id_(id)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(10);
        text_ = label(kTextColor, 13);
        text_->setWordWrap(true);
        count_ = label(kGrey, 13);
        top->addWidget(text_, 1);
        top->addWidget(count_, 0, Qt::AlignTop);
        column->addLayout(top);

        auto *bottom = new QHBoxLayout;
        bottom->setSpacing(10);
        bar_ = new QProgressBar;
        bar_->setTextVisible(false);
        bar_->setFixedHeight(6);
        // A bar wants room for a percentage it never shows: beside a dialog it narrows for the Cancel button.
        bar_->setMinimumWidth(40);
        bar_->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: #EEEFF1; }"
                                           "QProgressBar::chunk { border-radius: 3px; background: #3370FF; }"));
        bottom->addWidget(bar_, 1);
        BNButtonOptions cancel;
        cancel.text = LocaleTextUtil::text(QStringLiteral("generic_cancel"));
        cancel.textStyle = BNTextStyle{QColor::fromRgba(kBlue), 12, 400, std::nullopt};
        cancel.disabledTextStyle = BNTextStyle{QColor::fromRgba(kGrey), 12, 400, std::nullopt};
        cancel.border = BNBorderSide{1, QColor::fromRgba(kBlue)};
        cancel.disabledBorder = BNBorderSide{1, QColor::fromRgba(kBorder)};
        cancel.disabledFillColor = Qt::transparent;
        cancel.cornerRadius = 4;
        cancel.height = 26;
        cancel.contentPadding = QMargins(12, 0, 12, 0);
        BNButtonOptions close = cancel;
        cancel.onTap = [id] { PrintProgress::instance().cancel(id); };
        cancel_ = new BNButton(cancel);
        // Beside a dialog the panel is narrow: the bar gives way, the button's word never does.
        cancel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        bottom->addWidget(cancel_);
        close.text = LocaleTextUtil::text(QStringLiteral("generic_close"));
        close.onTap = [id] { PrintProgress::instance().forget(id); };
        close_ = new BNButton(close);
        close_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        close_->hide();
        bottom->addWidget(close_, 0, Qt::AlignRight);
        column->addLayout(bottom);
    }

    // A job that failed stays until the user lets it go: the printer may have gone away while nobody looked.
    static bool staysUntilClosed(const PrintProgress::Job &job)
    {
        return job.outcome && job.outcome->status == PrintOutcome::Status::failed;
    }

    void apply(const PrintProgress::Job &job)
    {
        text_->setText(job.text);
        const bool progress = job.running();
        count_->setVisible(progress);
        bar_->setVisible(progress);
        if (progress) {
            // What the printer acknowledged, never what is only on its way.
            count_->setText(PrintProgress::countText(job.done, job.total));
            const qint64 scale = std::max<qint64>(1, (job.total + kBarSteps - 1) / kBarSteps);
            bar_->setRange(0, int(std::max<qint64>(job.total, 0) / scale));
            bar_->setValue(int(std::clamp<qint64>(job.done, 0, std::max<qint64>(job.total, 0)) / scale));
        }
        // A job that can be stopped keeps its Cancel in view while it runs; once asked, or once the printer
        // or the library has the whole job, there is nothing more to stop and it is disabled.
        cancel_->setVisible(progress && job.stoppable);
        close_->setVisible(staysUntilClosed(job));
        if (!job.cancellable && !cancel_->isDisabled()) {
            BNButtonOptions done = cancel_->options();
            done.disabled = true;
            replaceCancel(done);
        }
    }

    void retranslate()
    {
        cancel_->setText(LocaleTextUtil::text(QStringLiteral("generic_cancel")));
        close_->setText(LocaleTextUtil::text(QStringLiteral("generic_close")));
    }

    Shown shown() const
    {
        // A row just added shows only on the next turn of the event loop; what it is set to show counts.
        return {id_, text_->text(), count_->isHidden() ? QString() : count_->text(),
                bar_->isHidden() ? -1 : bar_->value(), cancel_->isHidden() ? nullptr : cancel_,
                close_->isHidden() ? nullptr : close_};
    }

private:
    void replaceCancel(const BNButtonOptions &options)
    {
        auto *button = new BNButton(options);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setVisible(!cancel_->isHidden());
        delete layout()->itemAt(1)->layout()->replaceWidget(cancel_, button);
        // The tap that asked may still be running inside the old button.
        BNRetire::later(cancel_);
        cancel_ = button;
    }

    int id_;
    QLabel *text_;
    QLabel *count_;
    QProgressBar *bar_;
    BNButton *cancel_;
    BNButton *close_;
};

void PrintProgressPanel::install(OverlayManager &overlay)
{
    QObject::connect(&PrintProgress::instance(), &PrintProgress::changed, QCoreApplication::instance(), [&overlay] {
        QWidget *host = overlay.host();
        if (!host)
            return;
        if (!panel() || panel()->parentWidget() != host) {
            delete panel();
            panel() = new PrintProgressPanel(overlay, host);
        }
        panel()->follow();
    });
}

PrintProgressPanel *PrintProgressPanel::current()
{
    return panel();
}

PrintProgressPanel::PrintProgressPanel(OverlayManager &overlay, QWidget *host) : QWidget(host), overlay_(overlay)
{
    setAttribute(Qt::WA_TranslucentBackground);
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    rows_->setSpacing(12);
    host->installEventFilter(this);
    connect(&overlay_, &OverlayManager::overlaysChanged, this, [this] {
        watchDialog();
        if (!isHidden()) {
            place();
            // A dialog opened since lies over the panel: the job stays in reach.
            raise();
        }
    });
    watchDialog();
    hide();
}

void PrintProgressPanel::watchDialog()
{
    QWidget *top = overlay_.host() == parentWidget() ? overlay_.topView() : nullptr;
    if (top == dialog_)
        return;
    if (dialog_)
        dialog_->removeEventFilter(this);
    dialog_ = top;
    if (dialog_)
        dialog_->installEventFilter(this);
}

QList<PrintProgressPanel::Shown> PrintProgressPanel::shown() const
{
    QList<Shown> list;
    for (const PrintProgress::Job &job : PrintProgress::instance().jobs())
        if (const Row *row = shownRows_.value(job.id))
            list << row->shown();
    return list;
}

void PrintProgressPanel::follow()
{
    const QList<PrintProgress::Job> &jobs = PrintProgress::instance().jobs();
    QSet<int> present;
    for (const PrintProgress::Job &job : jobs) {
        present.insert(job.id);
        if (job.running() && !job.showsProgress())
            continue;
        Row *row = shownRows_.value(job.id);
        if (!row) {
            row = new Row(job.id);
            rows_->addWidget(row);
            shownRows_.insert(job.id, row);
        }
        row->apply(job);
        if (!job.running() && !Row::staysUntilClosed(job) && !leaving_.contains(job.id)) {
            leaving_.insert(job.id);
            DesignClock::current().singleShot(kResultMs, this, [id = job.id] { PrintProgress::instance().forget(id); });
        }
    }
    for (auto at = shownRows_.begin(); at != shownRows_.end();) {
        if (present.contains(at.key())) {
            ++at;
            continue;
        }
        leaving_.remove(at.key());
        at.value()->hide();
        at.value()->deleteLater();
        at = shownRows_.erase(at);
    }
    setVisible(!shownRows_.isEmpty());
    if (!isHidden()) {
        place();
        raise();
    }
}

void PrintProgressPanel::place()
{
    QWidget *host = parentWidget();
    QRect dialog;
    if (dialog_ && dialog_->isVisible())
        dialog = QRect(dialog_->mapTo(host, QPoint(0, 0)), dialog_->size());
    QRect toast;
    if (QWidget *shown = overlay_.host() == host ? overlay_.toastView() : nullptr; shown && shown->isVisible())
        toast = shown->geometry();
    const auto heightFor = [this, host](int width) {
        const int wanted = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        return std::min(wanted, host->height());
    };
    setGeometry(placement(host->size(), heightFor, dialog, toast));
}

QRect PrintProgressPanel::placement(const QSize &hostSize, const std::function<int(int)> &heightFor,
                                    const QRect &dialog, const QRect &toast)
{
    const int width = std::min(kWidth, hostSize.width());
    const int height = heightFor(width);
    QRect foot((hostSize.width() - width) / 2, std::max(0, hostSize.height() - height - kBottomOffset), width, height);
    // A toast taller than the room left for it ("Print failed" as a job fails) is read whole: the panel
    // steps up over it while it shows.
    if (!toast.isEmpty() && foot.intersects(toast))
        foot.moveTop(std::max(0, toast.top() - height));
    if (dialog.isEmpty() || !foot.intersects(dialog))
        return foot;
    if (hostSize.height() - dialog.bottom() - 1 >= height + 2 * kMargin)
        return {foot.x(), dialog.bottom() + 1 + kMargin, width, height};
    if (dialog.top() >= height + 2 * kMargin)
        return {foot.x(), dialog.top() - kMargin - height, width, height};
    const int leftRoom = dialog.left() - 2 * kMargin;
    const int rightRoom = hostSize.width() - dialog.right() - 1 - 2 * kMargin;
    const int room = std::max(leftRoom, rightRoom);
    if (room < kMinWidth)
        return foot; // a window too small to keep both whole: the dialog's own controls come last in reach
    const int besideWidth = std::min(kWidth, room);
    const int besideHeight = heightFor(besideWidth);
    const int x = rightRoom >= leftRoom ? dialog.right() + 1 + kMargin : dialog.left() - kMargin - besideWidth;
    const int y = std::clamp(dialog.bottom() + 1 - besideHeight, 0, std::max(0, hostSize.height() - besideHeight));
    return {x, y, besideWidth, besideHeight};
}

bool PrintProgressPanel::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A row that hid its bar and Cancel, or whose text wraps anew, is measured again only on the next turn of
    // the event loop: the panel then fits it, not the row it was.
    if (event->type() == QEvent::LayoutRequest && !isHidden())
        place();
    return handled;
}

bool PrintProgressPanel::eventFilter(QObject *watched, QEvent *event)
{
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                       event->type() == QEvent::Show || event->type() == QEvent::Hide;
    if ((watched == parentWidget() || watched == dialog_.data()) && moved && !isHidden())
        place();
    return QWidget::eventFilter(watched, event);
}

void PrintProgressPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        for (Row *row : std::as_const(shownRows_))
            row->retranslate();
}

void PrintProgressPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kBorder), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
