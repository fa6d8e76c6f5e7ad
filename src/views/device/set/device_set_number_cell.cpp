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
        : controller_(controller), type_(std::move(type))
    {
    }
    State validate(QString &input, int &pos) const override
    {
        const QString old = controller_ ? controller_->text() : QString();
        const QString shown = type_(old, input);
        if (shown == old && input != old)
            return Invalid;
        if (shown != input)
            pos = int(shown.size());
        input = shown;
        return Acceptable;
    }

private:
    QPointer<BNTextController> controller_;
    std::function<QString(const QString &, const QString &)> type_;
};

class ArrowButton : public QLabel {
public:
    ArrowButton(const QString &image, std::function<void()> onTap, QWidget *parent)
        : QLabel(parent), onTap_(std::move(onTap))
    {
        setPixmap(QPixmap(image));
        setFixedSize(14, 11);
        setScaledContents(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && onTap_)
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

} // namespace

DeviceSetNumberCell::DeviceSetNumberCell(BNTextController *controller, const QString &title, Rules rules,
                                         QWidget *parent)
    : QWidget(parent), controller_(controller), title_(title), rules_(std::move(rules)), box_(new DeviceSetFramedBox(this))
{
    setFixedHeight(kHeight);
    setMinimumWidth(240);
    BNTextField::Options options;
    options.controller = controller;
    options.textStyle.size = 12;
    options.textStyle.color = QColor::fromRgba(DeviceSetPpdPickCell::kTextColor);
    options.inputFormatter = new RuleValidator(controller, rules_.type);
    field_ = new BNTextField(options, box_);
    if (field_->lineEdit())
        field_->lineEdit()->installEventFilter(this);

    auto *unit = new QLabel(UnitUtil::localName(), box_);
    unit->setStyleSheet(QStringLiteral("color: #858585; font-size: 12px;"));
    unit->setContentsMargins(0, 0, 3, 0);
    auto *arrows = new QWidget(box_);
    arrows->setFixedSize(14, 22);
    auto *arrowColumn = new QVBoxLayout(arrows);
    arrowColumn->setContentsMargins(0, 0, 0, 0);
    arrowColumn->setSpacing(0);
    arrowColumn->addWidget(new ArrowButton(QStringLiteral(":/assets/images/arrow_data_up.png"), [this] { tapUp(); }, arrows));
    arrowColumn->addWidget(
        new ArrowButton(QStringLiteral(":/assets/images/arrow_data_down.png"), [this] { tapDown(); }, arrows));

    auto *row = new QHBoxLayout(box_);
    row->setContentsMargins(10, 0, 5, 0);
    row->setSpacing(0);
    row->addWidget(field_, 1);
    row->addWidget(unit);
    row->addWidget(arrows);
}

void DeviceSetNumberCell::tapUp()
{
    if (!controller_)
        return;
    if (const auto text = rules_.up(controller_->text()))
        controller_->setText(*text);
}

void DeviceSetNumberCell::tapDown()
{
    if (!controller_)
        return;
    if (const auto text = rules_.down(controller_->text()))
        controller_->setText(*text);
}

bool DeviceSetNumberCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && controller_)
        controller_->setText(rules_.leave(controller_->text()));
    return QWidget::eventFilter(watched, event);
}

void DeviceSetNumberCell::resizeEvent(QResizeEvent *)
{
    box_->setGeometry(DeviceSetPpdPickCell::boxGeometry(size(), kBoxHeight));
}

void DeviceSetNumberCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DeviceSetPpdPickCell::paintTitle(painter, size(), title_, 1);
}
