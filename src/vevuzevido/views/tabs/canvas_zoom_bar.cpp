/*
 * Builds the floating row of upload button, page chip and zoom box. rebuild throws the whole row
 * away and makes it anew. It runs at construction, when the data-row page changes, when the
 * language changes and when the storages are shown or hidden. Zooming, panning and resizing the
 * window write only the percentage text. Each rebuild ends with the new size set and the rebuilt
 * signal, so whoever places the bar can move it then.
 */
#include "vevuzevido/views/tabs/canvas_zoom_bar.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mivora_theme.h"
#include "vevuzevido/views/edit_views/edit_icons.h"
#include "vevuzevido/views/tabs/tab_bar_kit.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_divider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <cmath>

namespace canvas_zoom_bar_detail {

constexpr int kRadius = 10;
constexpr int kBoxPadding = 12;
constexpr int kIconSize = 16;
constexpr int kIconPadding = 4;
constexpr int kDividerHeight = 14;
constexpr int kChipPadding = 12;

BNBorderSide boxBorder()
{
    return BNBorderSide{1, QColor::fromRgba(tab_bar_kit::kLightGreyBorder)};
}

// A white rounded box with the light grey border that every piece of the bar stands in.
class Box : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(boxBorder().color, boxBorder().width));
        painter.setBrush(Qt::white);
        // A pen of width 1 is centred on its path, so the path is drawn half a pixel inside. In a
        // box 168 wide it runs from 0.5 to 167.5, and the line covers 0 to 168 without being cut.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
};

} // namespace canvas_zoom_bar_detail

using namespace canvas_zoom_bar_detail;

CanvasZoomBar::CanvasZoomBar(MivoraController *controller, bool showVariableStorages, bool showUploadTemplate,
                             std::function<void(bool)> onShowVariableStorages, QWidget *parent)
    : QWidget(parent),
      controller_(controller),
      showVariableStorages_(showVariableStorages),
      showUploadTemplate_(showUploadTemplate),
      onShowVariableStorages_(std::move(onShowVariableStorages)),
      row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    // Zooming and panning change only the percentage; the buttons stay, with their hover.
    connect(controller, &InfiniteCanvasController::transformChanged, this, [this] {
        if (controller_ && percentage_)
            percentage_->setText(scaleText(*controller_));
    });
    // The id is kept so that the destructor can take the listener off again. A new page changes
    // the chip's text, which is made only in rebuild.
    pageListener_ = controller->variableStoragesPageController.addListener([this] { rebuild(); }, this);
    // Nobody can be connected to rebuilt yet, so the creator has to place the bar itself the first
    // time.
    rebuild();
}

CanvasZoomBar::~CanvasZoomBar()
{
    // The page controller is a member of the controller, so it may be touched only while the
    // controller lives.
    if (controller_)
        controller_->variableStoragesPageController.removeListener(pageListener_);
    if (window_)
        window_->removeEventFilter(this);
}

QString CanvasZoomBar::scaleText(MivoraController &controller)
{
    // lround gives the nearest whole percent: a scale of 1.104 becomes "110%" and 0.996 becomes
    // "100%".
    return QString::number(std::lround(100 * controller.viewportScale())) + QLatin1Char('%');
}

// The callback is not called from here, so the owner can answer the callback by calling this
// without starting a loop.
void CanvasZoomBar::setShowVariableStorages(bool show)
{
    showVariableStorages_ = show;
    rebuild();
}

QString CanvasZoomBar::percentageText() const
{
    return percentage_ ? percentage_->text() : QString();
}

bool CanvasZoomBar::eventFilter(QObject *watched, QEvent *event)
{
    // A new window size changes the fit scale and so the percentage; the view takes it in first.
    if (watched == window_ && event->type() == QEvent::Resize && !rebuildQueued_) {
        // A burst of resize events leads to a single update. The flag is lowered when the timer
        // fires, and later resizes can queue again.
        rebuildQueued_ = true;
        // With this as its context, the timer is dropped if the bar is deleted before it fires.
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            if (controller_ && percentage_)
                percentage_->setText(scaleText(*controller_));
        });
    }
    // The event is passed on, since the window itself still has to handle its resize.
    return QWidget::eventFilter(watched, event);
}

LabelButton *CanvasZoomBar::zoomButton(const QString &image, const QString &tooltip, std::function<void()> press)
{
    LabelButtonOptions options;
    options.icon = EditIcons::pixmap(image, kIconSize);
    options.padding = QMargins(kIconPadding, kIconPadding, kIconPadding, kIconPadding);
    options.tooltip = tooltip;
    options.onPressed = std::move(press);
    // The button has no parent yet. It gets one when its layout takes it in.
    return new LabelButton(options);
}

// Needs a living controller, because the percentage is read from it at once; rebuild checks for
// that. The members for the three buttons and the percentage are pointed at the new widgets, so
// nothing refers to the old ones afterwards.
QWidget *CanvasZoomBar::zoomBox()
{
    auto *box = new Box;
    box->setFixedSize(kZoomBoxWidth, kBoxHeight);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(kBoxPadding, 0, kBoxPadding, 0);
    row->setSpacing(0);
    // The handlers hold a copy of this guarded pointer, so a press after the controller has gone
    // does nothing.
    QPointer<MivoraController> c = controller_;
    const QString ctrl = QStringLiteral("Ctrl");
    // The asset names are crossed: the picture in "zoom_in" shows zooming out and the other way round.
    zoomOut_ = zoomButton(QStringLiteral("icon_display_zoom_in.png"),
                          tab_bar_kit::tooltip(osTr(QStringLiteral("zoom_out")), ctrl + QStringLiteral(" -"),
                                               osTr(QStringLiteral("tip_zoom_out"))),
                          [c] {
                              if (c)
                                  c->zoom(kZoomOutFactor);
                          });
    zoomIn_ = zoomButton(QStringLiteral("icon_display_zoom_out.png"),
                         tab_bar_kit::tooltip(osTr(QStringLiteral("zoom_in")), ctrl + QStringLiteral(" +"),
                                              osTr(QStringLiteral("tip_zoom_in"))),
                         [c] {
                             if (c)
                                 c->zoom(kZoomInFactor);
                         });
    fit_ = zoomButton(QStringLiteral("icon_display_actual.png"),
                      tab_bar_kit::tooltip(osTr(QStringLiteral("zoom_fit")), ctrl + QStringLiteral(" + Alt + 0"),
                                           osTr(QStringLiteral("tip_zoom_fit"))),
                      [c] {
                          if (c)
                              c->zoomReset();
                      });
    percentage_ = tab_bar_kit::label(scaleText(*controller_),
                                     BNTextStyle{MivoraTheme::instance().textColor, 12, 400, std::nullopt});
    percentage_->setAlignment(Qt::AlignCenter);
    row->addWidget(zoomOut_);
    // The percentage takes the spare width of the fixed-size box, so the icons stay in place when
    // the text grows from "90%" to "110%".
    row->addWidget(percentage_, 1);
    row->addWidget(zoomIn_);
    LabelDividerOptions divider;
    divider.length = kDividerHeight;
    divider.margin = QMargins(kBoxPadding, 0, kBoxPadding, 0);
    row->addWidget(new LabelDivider(divider));
    row->addWidget(fit_);
    return box;
}

// The chips and the page counter are made with their texts.
void CanvasZoomBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void CanvasZoomBar::rebuild()
{
    // Without a controller the old content stays and rebuilt is not emitted.
    if (!controller_)
        return;
    // A bar without a parent is its own window, so the real one may be known only at a later
    // rebuild. The filter is installed once, on the first window found.
    if (!window_ && window() != this) {
        window_ = window();
        window_->installEventFilter(this);
    }
    // takeAt hands over the layout item but not its widget, so both are disposed of here. The
    // widget is hidden at once, as it would otherwise stay visible until its deletion runs.
    while (QLayoutItem *item = row_->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater(); // a button of the old content may be the one pressed
        }
        delete item;
    }
    // These two may not be made again below, so they are cleared to keep the accessors from
    // returning old buttons. The zoom box's pointers are replaced on every rebuild.
    chip_ = nullptr;
    upload_ = nullptr;
    // The leading stretch pushes the pieces to the right end when the bar is wider than they are.
    row_->addStretch(1);

    MivoraController &c = *controller_;
    const BNBorderSide border = boxBorder();
    if (showUploadTemplate_) {
        LabelButtonOptions options;
        options.text = osTr(QStringLiteral("uppload_template"));
        options.textStyle = BNTextStyle{MivoraTheme::instance().primaryColor, 12, 400, std::nullopt};
        options.height = kBoxHeight;
        options.contentPadding = QMargins(kChipPadding, 0, kChipPadding, 0);
        options.color = Qt::white;
        options.radius = kRadius;
        options.border = border;
        QPointer<MivoraController> target = controller_;
        options.onPressed = [target] {
            if (target)
                target->onUploadTemplate();
        };
        upload_ = new LabelButton(options, this);
        row_->addWidget(upload_);
        row_->addSpacing(kBoxGap);
    }
    const std::optional<int> page = c.variableStoragesPageIndex();
    // The chip needs data rows, a page count and a known page, since its text uses both numbers.
    if (!c.variableStorages.isEmpty() && c.variableStoragesPageCount && page) {
        LabelButtonOptions options;
        QPixmap arrow = EditIcons::pixmap(QStringLiteral("ic_var_storages_down.png"), kIconSize);
        // The arrow is turned upside down while the storages are hidden.
        if (!showVariableStorages_)
            arrow = arrow.transformed(QTransform().rotate(180));
        options.icon = arrow;
        options.spacing = 4;
        // The index counts from 0 and the text from 1: index 2 of 5 pages passes 5 as the plural
        // count and 3 as the page number.
        options.text = osPlural(QStringLiteral("general_page_of"), *c.variableStoragesPageCount).arg(osNumber(*page + 1));
        options.textStyle = BNTextStyle{MivoraTheme::instance().textColor, 12, 400, std::nullopt};
        options.textAlign = Qt::AlignCenter;
        options.height = kBoxHeight;
        options.contentPadding = QMargins(kChipPadding, 0, kChipPadding, 0);
        options.color = Qt::white;
        options.radius = kRadius;
        options.border = border;
        // The state and the callback are copied into the handler. A press only asks for the
        // opposite of the state shown when the chip was made; showVariableStorages_ changes when
        // the owner calls setShowVariableStorages.
        const bool shown = showVariableStorages_;
        auto toggle = onShowVariableStorages_;
        options.onPressed = [toggle, shown] {
            if (toggle)
                toggle(!shown);
        };
        chip_ = new LabelButton(options, this);
        row_->addWidget(chip_);
        row_->addSpacing(kBoxGap);
    }
    row_->addWidget(zoomBox());
    // Shown now rather than at the next turn of the event loop, so that the size below counts them.
    for (int i = 0; i < row_->count(); ++i) {
        // Stretches and spacings are layout items without a widget.
        if (QWidget *widget = row_->itemAt(i)->widget())
            widget->show();
    }
    // The size is settled before the signal, so a receiver already reads the new one.
    adjustSize();
    emit rebuilt();
}
