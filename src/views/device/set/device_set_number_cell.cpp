#include "views/device/set/device_set_number_cell.h"

#include "app/utils/unit_util.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "views/device/set/device_set_ppd_pick_cell.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

namespace {

// The field refuses an edit the cell's rules turn back to the old text, and shows what they make of it.
class RuleValidator : public QValidator {
public:
    RuleValidator(BNTextController *controller, std::function<QString(const QString &, const QString &)> type)
        : m_controller(controller), m_type(std::move(type))
    {
    }
    State validate(QString &input, int &pos) const override
    {
        const QString old = m_controller ? m_controller->text() : QString();
        const QString shown = m_type(old, input);
        if (shown == old && input != old)
            return Invalid;
        if (shown != input)
            pos = int(shown.size());
        input = shown;
        return Acceptable;
    }

private:
    QPointer<BNTextController> m_controller;
    std::function<QString(const QString &, const QString &)> m_type;
};

class FramedBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DeviceSetPpdPickCell::paintBox(painter, rect(), Qt::white);
    }
};

class ArrowButton : public QLabel {
public:
    ArrowButton(const QString &image, std::function<void()> onTap, QWidget *parent)
        : QLabel(parent), m_onTap(std::move(onTap))
    {
        setPixmap(QPixmap(image));
        setFixedSize(14, 11);
        setScaledContents(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

DeviceSetNumberCell::DeviceSetNumberCell(BNTextController *controller, const QString &title, Rules rules,
                                         QWidget *parent)
    : QWidget(parent), m_controller(controller), m_title(title), m_rules(std::move(rules)), m_box(new FramedBox(this))
{
    setFixedHeight(kHeight);
    setMinimumWidth(240);
    BNTextField::Options options;
    options.controller = controller;
    options.textStyle.size = 12;
    options.textStyle.color = QColor::fromRgba(DeviceSetPpdPickCell::kTextColor);
    options.inputFormatter = new RuleValidator(controller, m_rules.type);
    m_field = new BNTextField(options, m_box);
    if (m_field->lineEdit())
        m_field->lineEdit()->installEventFilter(this);

    auto *unit = new QLabel(UnitUtil::localName(), m_box);
    unit->setStyleSheet(QStringLiteral("color: #858585; font-size: 12px;"));
    unit->setContentsMargins(0, 0, 3, 0);
    auto *arrows = new QWidget(m_box);
    arrows->setFixedSize(14, 22);
    auto *arrowColumn = new QVBoxLayout(arrows);
    arrowColumn->setContentsMargins(0, 0, 0, 0);
    arrowColumn->setSpacing(0);
    arrowColumn->addWidget(new ArrowButton(QStringLiteral(":/assets/images/arrow_data_up.png"), [this] { tapUp(); }, arrows));
    arrowColumn->addWidget(
        new ArrowButton(QStringLiteral(":/assets/images/arrow_data_down.png"), [this] { tapDown(); }, arrows));

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(10, 0, 5, 0);
    row->setSpacing(0);
    row->addWidget(m_field, 1);
    row->addWidget(unit);
    row->addWidget(arrows);
}

void DeviceSetNumberCell::tapUp()
{
    if (!m_controller)
        return;
    if (const auto text = m_rules.up(m_controller->text()))
        m_controller->setText(*text);
}

void DeviceSetNumberCell::tapDown()
{
    if (!m_controller)
        return;
    if (const auto text = m_rules.down(m_controller->text()))
        m_controller->setText(*text);
}

bool DeviceSetNumberCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && m_controller)
        m_controller->setText(m_rules.leave(m_controller->text()));
    return QWidget::eventFilter(watched, event);
}

void DeviceSetNumberCell::resizeEvent(QResizeEvent *)
{
    m_box->setGeometry(DeviceSetPpdPickCell::boxGeometry(size(), kBoxHeight));
}

void DeviceSetNumberCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DeviceSetPpdPickCell::paintTitle(painter, size(), m_title, 1);
}
