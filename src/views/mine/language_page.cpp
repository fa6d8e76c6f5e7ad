#include "views/mine/language_page.h"

#include "design/bn_click.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_retire.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"
#include "views/mine/mine_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A row of the list: the language's own name over its translated name, the tick when selected.
QWidget *languageRow(const MenuBean &entry, bool selected, std::function<void()> onTap, QWidget *parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(24, 0, 24, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString weight = selected ? QStringLiteral("font-weight: 600;") : QString();
    auto *name = new QLabel(entry.title, content);
    name->setStyleSheet(weight);
    auto *translated = new QLabel(loginText(("language_" + entry.value).toLatin1().constData()), content);
    translated->setStyleSheet(weight + QStringLiteral("font-size: 12pt; color: #8A8D93;"));
    texts->addWidget(name);
    texts->addWidget(translated);
    row->addLayout(texts, 1);
    if (selected) {
        auto *tick = new QLabel(content);
        tick->setObjectName(QStringLiteral("languageTick"));
        tick->setFixedSize(20, 20);
        tick->setScaledContents(true);
        tick->setPixmap(QPixmap(mineImage(QStringLiteral("check_gou.png"))));
        row->addWidget(tick);
    }
    auto *click = new BNClick(content, std::move(onTap), {}, parent);
    click->setObjectName(QStringLiteral("languageRow"));
    click->setFixedHeight(LanguagePage::kRowHeight);
    click->setCursor(Qt::PointingHandCursor);
    return click;
}

} // namespace

LanguagePage::LanguagePage(Catalogues &catalogues, EventBus &bus, const ScreenSettings &settings, QWidget *parent)
    : QWidget(parent), util_(catalogues, bus, settings)
{
    setObjectName(QStringLiteral("languagePage"));
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_change_language"), kWidth, 0, QMargins(0, 8, 0, 16));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(kListMaxHeight);
    scroll->setMinimumHeight(kListMaxHeight);
    auto *content = new QWidget(scroll);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    body->addWidget(scroll);
    body->addSpacing(16);
    BNDialogActionBar::Options actions;
    actions.negativeText = loginText("generic_cancel");
    actions.positiveText = loginText("generic_sure");
    actions.dismissAfterClick = false;
    actions.onNegative = [](QWidget *) { dismissLanguageDialog(); };
    actions.onPositive = [this](QWidget *) { util_.onLanguage(util_.languages.at(util_.selected)); };
    auto *bar = new BNDialogActionBar(actions, this);
    bar->setContentsMargins(24, 0, 24, 0);
    body->addWidget(bar);
    util_.rebuildCallback = [this] { rebuild(); };
    rebuild();
}

LanguagePage::~LanguagePage()
{
    util_.rebuildCallback = {};
}

QList<QWidget *> LanguagePage::rows() const
{
    QList<QWidget *> found;
    if (rows_) {
        for (QWidget *row : rows_->findChildren<QWidget *>(QStringLiteral("languageRow"), Qt::FindDirectChildrenOnly))
            found << row;
    }
    return found;
}

void LanguagePage::rebuild()
{
    // A click on a row rebuilds the list: the old rows go once that click is over.
    BNRetire::later(rows_);
    rows_ = new QWidget;
    auto *column = new QVBoxLayout(rows_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < util_.languages.size(); ++i) {
        column->addWidget(languageRow(util_.languages.at(i), i == util_.selected, [this, i] { util_.onCheck(i); }, rows_));
        column->addWidget(new MineInfoLine(rows_));
    }
    list_->addWidget(rows_);
}
