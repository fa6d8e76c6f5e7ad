#include "views/mine/mine_help_dialog.h"

#include "design/bn_empty_page.h"
#include "views/login/login_controls.h"
#include "views/mine/mine_widgets.h"
#include "views/scene/scene_empty_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

MineHelpSection::MineHelpSection(const QString &question, const QString &answer, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QPushButton(this);
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setMinimumHeight(44);
    header->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(question, header);
    title->setObjectName(QStringLiteral("helpQuestion"));
    title->setWordWrap(true);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title, 1);
    m_arrow = new QLabel(header);
    m_arrow->setFixedSize(16, 16);
    m_arrow->setScaledContents(true);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_arrow);
    m_header = header;
    connect(header, &QPushButton::clicked, this, [this] { toggle(); });
    column->addWidget(header);

    auto *box = new QLabel(answer, this);
    box->setWordWrap(true);
    box->setTextFormat(Qt::PlainText);
    box->setStyleSheet(QStringLiteral("background: #F7F8FA; border-radius: 8px; padding: 16px; color: #8A8D93;"));
    m_answer = box;
    column->addWidget(m_answer);
    m_divider = new MineInfoLine(this);
    column->addWidget(m_divider);
    refresh();
}

void MineHelpSection::toggle()
{
    m_open = !m_open;
    refresh();
}

void MineHelpSection::refresh()
{
    m_answer->setVisible(m_open);
    m_divider->setVisible(!m_open);
    m_header->findChild<QLabel *>(QStringLiteral("helpQuestion"))
        ->setStyleSheet(QStringLiteral("font-size: 16pt; color: #1D2129;") +
                        (m_open ? QStringLiteral("font-weight: 600;") : QString()));
    m_arrow->setPixmap(QPixmap(mineImage(m_open ? QStringLiteral("arrow_down.png") : QStringLiteral("arrow_right.png"))));
}

MineHelpDialog::MineHelpDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mineHelpDialog"));
    m_body = mineDialogBody(this, loginText("mine_common_problem"), kSize.width(), kSize.height(), QMargins());
    m_util.rebuildCallback = [this] { rebuild(); };
    rebuild();
    m_util.loadData();
    m_util.loadConfig();
}

MineHelpDialog::~MineHelpDialog()
{
    m_util.cancel();
    m_util.rebuildCallback = {};
}

QList<MineHelpSection *> MineHelpDialog::sections() const
{
    return m_content ? m_content->findChildren<MineHelpSection *>() : QList<MineHelpSection *>();
}

QString MineHelpDialog::emptyText() const
{
    auto *empty = m_content ? qobject_cast<SceneEmptyPage *>(m_content.data()) : nullptr;
    return empty ? empty->emptyPage()->textLabel()->text() : QString();
}

void MineHelpDialog::rebuild()
{
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    if (m_util.list.isEmpty()) {
        SceneEmptyPageArgs args;
        args.text = loginText(m_util.loading ? "refresh_header_loading" : "empty_data");
        m_content = new SceneEmptyPage(args, this);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *list = new QWidget(scroll);
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(20, 16, 20, 16);
        for (const HelpBean &help : m_util.list)
            column->addWidget(new MineHelpSection(help.issue, help.answer, list));
        column->addStretch(1);
        scroll->setWidget(list);
        m_content = scroll;
    }
    m_body->addWidget(m_content, 1);
}
