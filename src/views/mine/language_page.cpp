#include "views/mine/language_page.h"

#include "design/bn_dialog_action_bar.h"
#include "views/dialog/dialog_registry.h"
#include "views/login/login_controls.h"
#include "views/mine/mine_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class LanguageRow : public QWidget {
public:
    LanguageRow(const MenuBean &entry, bool selected, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("languageRow"));
        setFixedHeight(LanguagePage::kRowHeight);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(24, 0, 24, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString weight = selected ? QStringLiteral("font-weight: 600;") : QString();
        auto *name = new QLabel(entry.title, this);
        name->setStyleSheet(weight);
        auto *translated = new QLabel(loginText(("language_" + entry.value).toLatin1().constData()), this);
        translated->setStyleSheet(weight + QStringLiteral("font-size: 12pt; color: #8A8D93;"));
        texts->addWidget(name);
        texts->addWidget(translated);
        row->addLayout(texts, 1);
        if (selected) {
            auto *tick = new QLabel(this);
            tick->setObjectName(QStringLiteral("languageTick"));
            tick->setFixedSize(20, 20);
            tick->setScaledContents(true);
            tick->setPixmap(QPixmap(mineImage(QStringLiteral("check_gou.png"))));
            row->addWidget(tick);
        }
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

LanguagePage::LanguagePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("languagePage"));
    QVBoxLayout *body = mineDialogBody(this, loginText("mine_change_language"), kWidth, 0, QMargins(0, 8, 0, 16));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(kListMaxHeight);
    scroll->setMinimumHeight(kListMaxHeight);
    auto *content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    body->addWidget(scroll);
    body->addSpacing(16);
    BNDialogActionBar::Options actions;
    actions.negativeText = loginText("generic_cancel");
    actions.positiveText = loginText("generic_sure");
    actions.dismissAfterClick = false;
    actions.onNegative = [](QWidget *) { dismissLanguageDialog(); };
    actions.onPositive = [this](QWidget *) { m_util.onLanguage(m_util.languages.at(m_util.selected)); };
    auto *bar = new BNDialogActionBar(actions, this);
    bar->setContentsMargins(24, 0, 24, 0);
    body->addWidget(bar);
    m_util.rebuildCallback = [this] { rebuild(); };
    rebuild();
}

LanguagePage::~LanguagePage()
{
    m_util.rebuildCallback = {};
}

QList<QWidget *> LanguagePage::rows() const
{
    QList<QWidget *> found;
    if (m_rows) {
        for (QWidget *row : m_rows->findChildren<QWidget *>(QStringLiteral("languageRow"), Qt::FindDirectChildrenOnly))
            found << row;
    }
    return found;
}

void LanguagePage::rebuild()
{
    // A click on a row rebuilds the list: the old rows go once that click is over.
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = new QWidget;
    auto *column = new QVBoxLayout(m_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < m_util.languages.size(); ++i) {
        column->addWidget(new LanguageRow(m_util.languages.at(i), i == m_util.selected, [this, i] { m_util.onCheck(i); },
                                          m_rows));
        column->addWidget(new MineInfoLine(m_rows));
    }
    m_list->addWidget(m_rows);
}
