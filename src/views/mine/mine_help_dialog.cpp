#include "views/mine/mine_help_dialog.h"

#include "design/bn_empty_page.h"
#include "design/bn_retire.h"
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
    arrow_ = new QLabel(header);
    arrow_->setFixedSize(16, 16);
    arrow_->setScaledContents(true);
    arrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow_);
    header_ = header;
    connect(header, &QPushButton::clicked, this, [this] { toggle(); });
    column->addWidget(header);

    auto *box = new QLabel(answer, this);
    box->setWordWrap(true);
    box->setTextFormat(Qt::PlainText);
    box->setStyleSheet(QStringLiteral("background: #F7F8FA; border-radius: 8px; padding: 16px; color: #8A8D93;"));
    answer_ = box;
    column->addWidget(answer_);
    divider_ = new MineInfoLine(this);
    column->addWidget(divider_);
    refresh();
}

void MineHelpSection::toggle()
{
    open_ = !open_;
    refresh();
}

void MineHelpSection::refresh()
{
    answer_->setVisible(open_);
    divider_->setVisible(!open_);
    header_->findChild<QLabel *>(QStringLiteral("helpQuestion"))
        ->setStyleSheet(QStringLiteral("font-size: 16pt; color: #1D2129;") +
                        (open_ ? QStringLiteral("font-weight: 600;") : QString()));
    arrow_->setPixmap(QPixmap(mineImage(open_ ? QStringLiteral("arrow_down.png") : QStringLiteral("arrow_right.png"))));
}

MineHelpDialog::MineHelpDialog(EventBus &bus, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mineHelpDialog"));
    body_ = mineDialogBody(this, loginText("mine_common_problem"), kSize.width(), kSize.height(), QMargins());
    util_.rebuildCallback = [this] { rebuild(); };
    rebuild();
    util_.loadData();
    util_.loadConfig(bus);
}

MineHelpDialog::~MineHelpDialog()
{
    util_.cancel();
    util_.rebuildCallback = {};
}

QList<MineHelpSection *> MineHelpDialog::sections() const
{
    return content_ ? content_->findChildren<MineHelpSection *>() : QList<MineHelpSection *>();
}

QString MineHelpDialog::emptyText() const
{
    auto *empty = content_ ? qobject_cast<SceneEmptyPage *>(content_.data()) : nullptr;
    return empty ? empty->emptyPage()->textLabel()->text() : QString();
}

void MineHelpDialog::rebuild()
{
    BNRetire::later(content_);
    if (util_.list.isEmpty()) {
        SceneEmptyPageArgs args;
        args.text = loginText(util_.loading ? "refresh_header_loading" : "empty_data");
        content_ = new SceneEmptyPage(args, this);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
        auto *list = new QWidget(scroll);
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(20, 16, 20, 16);
        for (const HelpBean &help : util_.list)
            column->addWidget(new MineHelpSection(help.issue, help.answer, list));
        column->addStretch(1);
        scroll->setWidget(list);
        content_ = scroll;
    }
    body_->addWidget(content_, 1);
}
