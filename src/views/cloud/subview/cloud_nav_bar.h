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
    int index() const { return m_index; }
    // The entry's row button, by list index.
    QWidget *entry(int index) const { return m_entries.value(index); }
    // The list at index, or nullptr while it has not been selected yet.
    QWidget *body(int index) const { return m_bodies.value(index); }
    QWidget *currentBody() const { return body(m_index); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildEntries();

    int m_index = 0;
    QString m_keyword; // what a list built on a click starts with
    bool m_isGrid = true;
    std::function<void(int, AppFun)> m_onChanged;
    QVBoxLayout *m_entryLayout;
    QList<QWidget *> m_entries;
    QList<QWidget *> m_decorations;
    QList<QWidget *> m_bodies;
    QStackedWidget *m_stack;
};
