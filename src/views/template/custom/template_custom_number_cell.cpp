#include "views/template/custom/template_custom_number_cell.h"

#include "app/utils/unit_util.h"
#include "design/bn_click.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/device/set/device_set_ppd_pick_cell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>
#include <QVBoxLayout>

namespace {

constexpr QRgb kTitleColor = 0xFF333333;
constexpr QRgb kHintColor = 0xFF999999;

class FilterValidator : public QValidator {
public:
    explicit FilterValidator(const TemplateCustomInputState *state) : m_state(state) {}
    State validate(QString &input, int &pos) const override
    {
        const QString shown = m_state->filter(input);
        if (shown != input) {
            input = shown;
            pos = int(shown.size());
        }
        return Acceptable;
    }

private:
    const TemplateCustomInputState *m_state;
};

// The title, then the hint in smaller grey type cut with an ellipsis; the whole hint shows as a tooltip.
class TitleLine : public QWidget {
public:
    TitleLine(QString title, QString hint, QWidget *parent) : QWidget(parent), m_title(std::move(title)), m_hint(std::move(hint))
    {
        setFixedHeight(TemplateCustomNumberCell::kTitleHeight);
        if (!m_hint.isEmpty())
            setToolTip(m_hint);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kTitleColor));
        const QFontMetrics titleMetrics(font);
        const QString title = titleMetrics.elidedText(m_title, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, title);
        const int used = titleMetrics.horizontalAdvance(title);
        if (m_hint.isEmpty() || used >= width())
            return;
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kHintColor));
        const QRect rest(used, 0, width() - used, height());
        painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(m_hint, Qt::ElideRight, rest.width()));
    }

private:
    QString m_title;
    QString m_hint;
};

class Box : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DeviceSetPpdPickCell::paintBox(painter, rect(), Qt::white);
    }
};

QWidget *arrow(const QString &image, std::function<void()> onTap)
{
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap(image));
    picture->setFixedSize(14, 11);
    picture->setScaledContents(true);
    auto *click = new BNClick(picture, std::move(onTap));
    click->setCursor(Qt::PointingHandCursor);
    return click;
}

} // namespace

TemplateCustomNumberCell::TemplateCustomNumberCell(TemplateCustomInputState::Kind kind,
                                                   const TemplateCustomCellArgs &args, QWidget *parent)
    : QWidget(parent), m_state(kind, args.min, args.max, args.controller, args.onChange)
{
    m_state.rebuild = [this] { update(); };
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new TitleLine(args.title, args.hint, this));

    auto *box = new Box(this);
    box->setFixedHeight(kBoxHeight);
    BNTextField::Options options;
    options.controller = args.controller;
    options.maxLength = args.maxLength;
    options.textStyle.size = 14;
    options.inputFormatter = new FilterValidator(&m_state);
    m_field = new BNTextField(options, box);
    if (m_field->lineEdit())
        m_field->lineEdit()->installEventFilter(this);

    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 6, 0);
    row->setSpacing(4);
    row->addWidget(m_field, 1);
    if (args.showUnit) {
        m_unit = new QLabel(UnitUtil::localName(), box);
        m_unit->setStyleSheet(QStringLiteral("color: #858585; font-size: 12px;"));
        row->addWidget(m_unit);
    }
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(arrow(QStringLiteral(":/assets/images/arrow_data_up.png"), [this] { tapUp(); }));
    arrows->addWidget(arrow(QStringLiteral(":/assets/images/arrow_data_down.png"), [this] { tapDown(); }));
    row->addLayout(arrows);
    column->addWidget(box);
}

bool TemplateCustomNumberCell::showsUnit() const
{
    return m_unit != nullptr;
}

void TemplateCustomNumberCell::tapUp()
{
    m_state.add();
}

void TemplateCustomNumberCell::tapDown()
{
    m_state.minus();
}

bool TemplateCustomNumberCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        m_state.focusNodeChange(false);
    return QWidget::eventFilter(watched, event);
}
