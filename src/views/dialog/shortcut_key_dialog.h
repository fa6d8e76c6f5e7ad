// The sheet of the editor's keyboard shortcuts in three groups; it only shows them.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class BNDialogTitleBar;

struct ShortcutKeyEntry {
    const char *nameKey;
    QStringList keys;
};

struct ShortcutKeyGroup {
    const char *titleKey;
    QList<ShortcutKeyEntry> entries;
};

class ShortcutKeyDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 650;
    static constexpr int kEntryWidth = 270;
    static constexpr int kEntrySpacing = 40;
    static constexpr int kRowSpacing = 10;
    static constexpr int kPerRow = 3;

    static const QList<ShortcutKeyGroup> &groups();

    explicit ShortcutKeyDialog(QWidget *parent = nullptr);

    BNDialogTitleBar *titleBar() const { return titleBar_; }
    // The entry views of one group, in order.
    QList<QWidget *> entryViews(int group) const { return entries_.value(group); }

private:
    BNDialogTitleBar *titleBar_;
    QList<QList<QWidget *>> entries_;
};
