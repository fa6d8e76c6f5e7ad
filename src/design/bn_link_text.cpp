/*
 * Turns plain text into rich text with clickable addresses. The constructor walks the links from
 * findLinks(), escapes the text between them and writes each as an anchor that carries only its
 * index; a click looks that index up again and hands the found address to the callback. Word
 * joiners added for display are counted, as Select all needs the longer length, and are removed
 * again on copying.
 */
#include "design/bn_link_text.h"

#include "design/design_translation.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

BNLinkText::BNLinkText(const QString &text, BNTextStyle style, std::function<void(const QString &)> onLink,
                       QWidget *parent)
    : QLabel(parent), m_plain(text)
{
    setFont(style.font());
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setOpenExternalLinks(false);
    QString html;
    qsizetype at = 0;
    // Link targets carry the index of the link, so the address handed out is exactly the text found.
    const QList<Link> links = findLinks(text);
    for (qsizetype i = 0; i < links.size(); ++i) {
        const Link &link = links.at(i);
        html += text.mid(at, link.start - at).toHtmlEscaped();
        // A word joiner after the scheme keeps an address from breaking right after "https://".
        QString shown = link.address.toHtmlEscaped();
        if (const qsizetype scheme = shown.indexOf(QStringLiteral("://")); scheme >= 0) {
            shown.insert(scheme + 3, kWordJoiner);
            ++m_joiners;
        }
        // The colour and the address go in through one arg() call, so a "%2" inside an address is
        // not taken for a placeholder.
        html += QStringLiteral("<a href=\"link:%1\" style=\"color:%2\">%3</a>")
                    .arg(i)
                    .arg(QColor::fromRgba(kLinkColor).name(), shown);
        at = link.start + link.length;
    }
    html += text.mid(at).toHtmlEscaped();
    // Done after escaping, or the tags themselves would be shown as text.
    html.replace(u'\n', QStringLiteral("<br>"));
    setText(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(style.color.name(), html));
    connect(this, &QLabel::linkActivated, this, [links, onLink = std::move(onLink)](const QString &href) {
        bool ok = false;
        // Skips the five characters of "link:", so "link:2" gives index 2.
        const qsizetype index = href.mid(5).toLongLong(&ok);
        if (ok && index >= 0 && index < links.size() && onLink)
            onLink(links.at(index).address);
    });
}

QList<BNLinkText::Link> BNLinkText::findLinks(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<email>[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})|)"
                       R"((?<web>(?:https?://|www\.)[^\s<>"]+|[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.(?:com|net|org|cn|io|info|edu|gov)(?:/[^\s<>"]*)?)|)"
                       R"((?<phone>\+?\d[\d -]{5,}\d))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Link> links;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        QString found = match.captured(0);
        // A sentence's closing punctuation is not part of an address.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)").contains(found.back()))
            found.chop(1);
        // The length is that of the trimmed text, so the constructor puts the cut punctuation back
        // as plain text after the link.
        links << Link{match.capturedStart(0), found.size(), found};
    }
    return links;
}

QMenu *BNLinkText::makeContextMenu()
{
    auto *menu = new QMenu(this);
    QAction *copy = menu->addAction(DesignTranslation::tr(DesignTranslation::kCopy));
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    QAction *all = menu->addAction(DesignTranslation::tr(DesignTranslation::kSelectAll));
    connect(all, &QAction::triggered, this, [this] { setSelection(0, int(m_plain.size() + m_joiners)); });
    return menu;
}

void BNLinkText::copySelection()
{
    QApplication::clipboard()->setText(selectedText().remove(kWordJoiner));
}

void BNLinkText::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    QLabel::keyPressEvent(event);
}

void BNLinkText::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
