// The cloud page's navigation: a pane that is always open, with the cloud-label and cloud-data lists under
// their headers, beside the selected list. Lists are built the first time they are selected and kept, so
// each keeps its page and ticks while another is shown.
#pragma once

#include "views/cloud/config/cloud_arg.h"

#include <QList>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

// One list entry of the pane.
struct CloudNavPaneItem {
    QString title;
    QString icon;         // picture file under "assets/images/"
    QString selectedIcon; // likewise
    AppFun fun = AppFun::other;

    // The entry's row: picture and title, in the accent colour on light blue while selected.
    QWidget *build(bool selected, std::function<void()> onPressed) const;
};

// The light grey line between the cloud-label and cloud-data entries.
class CloudPaneItemSeparator : public QWidget {
    Q_OBJECT
public:
    explicit CloudPaneItemSeparator(QWidget *parent = nullptr);
};

// Holds the selected list and draws a light grey line down its left edge only.
class CloudLeftBorderShape : public QWidget {
    Q_OBJECT
public:
    explicit CloudLeftBorderShape(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class CloudNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPaneWidth = 240;
    // Builds a list from its starting values; the list lives as long as the bar.
    using Body = std::function<QWidget *(const CloudArg &arg)>;

    // The seven lists in pane order; the index of a list is its place here.
    static QList<CloudNavPaneItem> items();
    // The list shown for entries of this function; an entry without one shows a blank area.
    static void installBody(AppFun fun, Body body);
    // The starting values of the list at index.
    static CloudArg argAt(int index, const QString &keyword, bool isGrid);

    CloudNavBar(int index, const QString &keyword, bool isGrid, std::function<void(int index, AppFun fun)> onChanged,
                QWidget *parent = nullptr);

    // Selects the list at index; a list not built yet starts with this keyword and mode.
    void setIndex(int index, const QString &keyword, bool isGrid);
    int index() const { return index_; }
    // The entry's row button, by list index.
    QWidget *entry(int index) const { return entries_.value(index); }
    // The list at index, or nullptr while it has not been selected yet.
    QWidget *body(int index) const { return bodies_.value(index); }
    QWidget *currentBody() const { return body(index_); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildEntries();

    int index_ = 0;
    QString keyword_; // what a list built on a click starts with
    bool isGrid_ = true;
    std::function<void(int, AppFun)> onChanged_;
    QVBoxLayout *entryLayout_;
    QList<QWidget *> entries_;
    QList<QWidget *> decorations_;
    QList<QWidget *> bodies_;
    QStackedWidget *stack_;
};
