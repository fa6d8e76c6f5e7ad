#include "views/mine/area_check_page.h"

#include "design/bn_dialog_action_bar.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"
#include "views/mine/mine_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

class CellBox : public QFrame {
public:
    CellBox(std::function<void()> onTap, QWidget *parent) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("areaCellBox"));
        setFixedHeight(32);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#areaCellBox { background: #F7F8FA; border: 1px solid #E5E6EB; "
                                     "border-radius: 5px; }"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

AreaCheckCell::AreaCheckCell(const QString &label, const QString &value, std::function<void(QWidget *anchor)> action,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new QLabel(label, this));
    m_box = new CellBox([this, action = std::move(action)] {
        if (action)
            action(m_box);
    }, this);
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(10, 0, 10, 0);
    m_value = new QLabel(value, m_box);
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_value->setStyleSheet(QStringLiteral("font-size: 12pt; background: transparent; border: none;"));
    row->addWidget(m_value, 1);
    auto *arrow = new QLabel(m_box);
    arrow->setFixedSize(12, 12);
    arrow->setScaledContents(true);
    arrow->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    arrow->setPixmap(QPixmap(mineImage(QStringLiteral("arrow_data_down.png"))));
    row->addWidget(arrow);
    column->addWidget(m_box);
}

QString AreaCheckCell::value() const
{
    return m_value->text();
}

AreaCheckPage::AreaCheckPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("areaCheckPage"));
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_country_area"), kWidth, 0, QMargins(24, 16, 24, 16));
    m_cells = new QVBoxLayout;
    m_cells->setSpacing(12);
    body->addLayout(m_cells);
    body->addSpacing(20);
    BNDialogActionBar::Options actions;
    actions.negativeText = loginText("generic_cancel");
    actions.positiveText = loginText("generic_sure");
    actions.dismissAfterClick = false;
    actions.onNegative = [](QWidget *) { dismissAreaCheckDialog(); };
    actions.onPositive = [this](QWidget *) { m_util.onSend(); };
    body->addWidget(new BNDialogActionBar(actions, this));
    m_util.rebuildCallback = [this] { rebuild(); };
    m_util.loadData();
}

AreaCheckPage::~AreaCheckPage()
{
    m_util.rebuildCallback = {};
}

QList<AreaCheckCell *> AreaCheckPage::cells() const
{
    return m_body ? m_body->findChildren<AreaCheckCell *>(Qt::FindDirectChildrenOnly) : QList<AreaCheckCell *>();
}

void AreaCheckPage::rebuild()
{
    // A rebuild may come from a pick in a list attached to the old cells: they go once it is over.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto shown = [](const std::optional<AreaBean> &chosen) {
        return chosen ? chosen->title() : loginText("hint_choose");
    };
    column->addWidget(new AreaCheckCell(loginText("generic_country"), shown(m_util.country),
                                        [this](QWidget *anchor) { m_util.onCountry(anchor); }, m_body));
    if (!m_util.provinces.isEmpty())
        column->addWidget(new AreaCheckCell(loginText("generic_province"), shown(m_util.province),
                                            [this](QWidget *anchor) { m_util.onProvince(anchor); }, m_body));
    if (!m_util.cities.isEmpty())
        column->addWidget(new AreaCheckCell(loginText("generic_city"), shown(m_util.city),
                                            [this](QWidget *anchor) { m_util.onCity(anchor); }, m_body));
    m_cells->addWidget(m_body);
}
