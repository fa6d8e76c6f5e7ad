// A set of node keys that remembers insertion order (selection order, hover order).
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class OrderedKeySet {
public:
    OrderedKeySet() = default;
    OrderedKeySet(const QStringList &keys) // NOLINT: a key list reads naturally as a set
    {
        for (const QString &key : keys)
            insert(key);
    }

    bool contains(const QString &key) const { return lookup_.contains(key); }
    // Appends the key; false when it was already there (its position is kept).
    bool insert(const QString &key)
    {
        if (lookup_.contains(key))
            return false;
        lookup_.insert(key);
        order_.append(key);
        return true;
    }
    bool remove(const QString &key)
    {
        if (!lookup_.remove(key))
            return false;
        order_.removeOne(key);
        return true;
    }
    void clear()
    {
        lookup_.clear();
        order_.clear();
    }
    qsizetype size() const { return order_.size(); }
    bool isEmpty() const { return order_.isEmpty(); }
    const QStringList &toList() const { return order_; }
    QStringList::const_iterator begin() const { return order_.cbegin(); }
    QStringList::const_iterator end() const { return order_.cend(); }
    // Same keys, whatever the order.
    bool sameKeys(const OrderedKeySet &other) const { return lookup_ == other.lookup_; }

private:
    QStringList order_;
    QSet<QString> lookup_;
};
