#include "design/bn_empty_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

BNEmptyPage::BNEmptyPage(const QString &imagePath, const QString &text, QList<QWidget *> actions, QSize imageSize,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch(1);
    if (!imagePath.isEmpty()) {
        m_image = new QLabel(this);
        m_image->setFixedSize(imageSize);
        m_image->setScaledContents(true);
        m_image->setPixmap(QPixmap(imagePath));
        column->addWidget(m_image, 0, Qt::AlignHCenter);
        column->addSpacing(10);
    }
    m_text = new QLabel(text, this);
    QFont f = m_text->font();
    f.setPixelSize(14);
    m_text->setFont(f);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: #858585;"));
    // The whole width, centred by the label itself: a wrapping label squeezed to its size hint breaks
    // even a short line and is then given the height of one.
    column->addWidget(m_text);
    if (!actions.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        for (QWidget *action : actions)
            row->addWidget(action);
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addStretch(1);
}
