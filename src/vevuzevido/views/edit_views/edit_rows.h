// The rows of a panel body kept across builds by key: a build names its rows in order, a row named again
// keeps its widget (and with it focus and typed text), rows not named again go.
#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

class EditRows {
public:
    explicit EditRows(QBoxLayout *layout) : layout_(layout) {}

    QBoxLayout *layout() const { return layout_; }

    void begin() { order_.clear(); }
    // The row of the key, made by `make` when the key is new or held a row of another class; gap is the
    // space before it, stretch its share of a row's width.
    template <class T>
    T *row(const QString &key, int gap = 0, int stretch = 0, const std::function<T *()> &make = {})
    {
        QPointer<QWidget> &slot = rows_[key];
        T *typed = dynamic_cast<T *>(slot.data());
        if (!typed) {
            if (slot)
                discard(slot);
            if constexpr (std::is_default_constructible_v<T>)
                typed = make ? make() : new T;
            else
                typed = make();
            // In place at once, so a section finds its editor scope while it builds.
            if (QWidget *owner = layout_->parentWidget())
                typed->setParent(owner);
            // Named after its key unless it names itself, so a row can be found in the widget tree.
            if (typed->objectName().isEmpty())
                typed->setObjectName(key);
            slot = typed;
        }
        order_.append({key, gap, stretch});
        return typed;
    }
    // Lays the named rows out in their order; the others are hidden and deleted once control returns to
    // the event loop (one of them may be the sender of the callback that caused the build).
    void end();
    QWidget *find(const QString &key) const { return rows_.value(key); }

private:
    struct Placed {
        QString key;
        int gap;
        int stretch;
        bool operator==(const Placed &) const = default;
    };
    static void discard(QWidget *widget);

    QBoxLayout *layout_;
    QHash<QString, QPointer<QWidget>> rows_;
    QList<Placed> order_;
    QList<Placed> laidOut_;
};

// A row of rows: a horizontal (or vertical) group whose parts are themselves kept by key.
class EditRowGroup : public QWidget {
    Q_OBJECT
public:
    explicit EditRowGroup(QBoxLayout::Direction direction = QBoxLayout::LeftToRight, QWidget *parent = nullptr);
    EditRows &rows() { return rows_; }

private:
    EditRows rows_;
};
