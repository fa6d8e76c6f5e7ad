/*
 * Lets the user choose a country and, where lists exist for it, a province and a city. The page
 * holds no choices of its own: util_ keeps the lists and the chosen areas, each cell passes its
 * click on to util_, and util_ calls rebuild() when the cells should be drawn anew. The confirm
 * button calls util_.onSend() and leaves the dialog open, while cancel closes it.
 */
#include "views/mine/area_check_page.h"

#include "design/bn_click.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_retire.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"
#include "views/mine/mine_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>


// One labelled box that looks like a drop-down. It opens nothing itself: a click hands the box to
// action as the anchor for whatever list is shown, and an empty action makes the click do nothing.
AreaCheckCell::AreaCheckCell(const QString &label, const QString &value, std::function<void(QWidget *anchor)> action,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new QLabel(label, this));
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("areaCellBox"));
    frame->setFixedHeight(32);
    frame->setStyleSheet(QStringLiteral("#areaCellBox { background: #F7F8FA; border: 1px solid #E5E6EB; "
                                        "border-radius: 5px; }"));
    // The handler reads box_ when it is clicked, by which time this assignment has been made.
    box_ = new BNClick(frame, [this, action = std::move(action)] {
        if (action)
            action(box_);
    }, {}, this);
    box_->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 0, 10, 0);
    value_ = new QLabel(value, frame);
    // The label's own width is ignored, so a long area name cannot widen the cell; it takes
    // whatever space the arrow leaves.
    value_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    value_->setStyleSheet(QStringLiteral("font-size: 12pt; background: transparent; border: none;"));
    row->addWidget(value_, 1);
    auto *arrow = new QLabel(frame);
    arrow->setFixedSize(12, 12);
    arrow->setScaledContents(true);
    arrow->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    arrow->setPixmap(QPixmap(mineImage(QStringLiteral("arrow_data_down.png"))));
    row->addWidget(arrow);
    column->addWidget(box_);
}

QString AreaCheckCell::value() const
{
    return value_->text();
}

AreaCheckPage::AreaCheckPage(const SignedInUser &user, const Catalogues &catalogues, QWidget *parent)
    : QWidget(parent), util_(user, catalogues)
{
    setObjectName(QStringLiteral("areaCheckPage"));
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_country_area"), kWidth, 0, QMargins(24, 16, 24, 16));
    cells_ = new QVBoxLayout;
    cells_->setSpacing(12);
    body->addLayout(cells_);
    body->addSpacing(20);
    BNDialogActionBar::Options actions;
    actions.negativeText = loginText("generic_cancel");
    actions.positiveText = loginText("generic_sure");
    actions.dismissAfterClick = false;
    actions.onNegative = [](QWidget *) { dismissAreaCheckDialog(); };
    actions.onPositive = [this](QWidget *) { util_.onSend(); };
    body->addWidget(new BNDialogActionBar(actions, this));
    // The callback is set before loadData(), so that a rebuild requested during loading already
    // reaches the page.
    util_.rebuildCallback = [this] { rebuild(); };
    util_.loadData();
}

AreaCheckPage::~AreaCheckPage()
{
    // The callback points at this page, so it is cleared before the members, util_ among them, are
    // destroyed.
    util_.rebuildCallback = {};
}

QList<AreaCheckCell *> AreaCheckPage::cells() const
{
    // Before the first rebuild there is no body and the list is empty. Afterwards only the current
    // body is searched, so cells waiting to be removed do not show up.
    return body_ ? body_->findChildren<AreaCheckCell *>(Qt::FindDirectChildrenOnly) : QList<AreaCheckCell *>();
}

void AreaCheckPage::rebuild()
{
    // A rebuild may come from a pick in a list attached to the old cells: they go once it is over.
    BNRetire::later(body_);
    // The new body takes over body_ at once, while the old one may still exist for a moment.
    body_ = new QWidget(this);
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto shown = [](const std::optional<AreaBean> &chosen) {
        // An area not chosen yet shows the translated hint in place of a title.
        return chosen ? chosen->title() : loginText("hint_choose");
    };
    column->addWidget(new AreaCheckCell(loginText("generic_country"), shown(util_.country),
                                        [this](QWidget *anchor) { util_.onCountry(anchor); }, body_));
    // Province and city are tested separately, each by its own list. A country with cities but no
    // provinces therefore gets two cells, country and city.
    if (!util_.provinces.isEmpty())
        column->addWidget(new AreaCheckCell(loginText("generic_province"), shown(util_.province),
                                            [this](QWidget *anchor) { util_.onProvince(anchor); }, body_));
    if (!util_.cities.isEmpty())
        column->addWidget(new AreaCheckCell(loginText("generic_city"), shown(util_.city),
                                            [this](QWidget *anchor) { util_.onCity(anchor); }, body_));
    cells_->addWidget(body_);
}
