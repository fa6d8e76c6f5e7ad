// Registry of controllers and services by type and optional tag, through which screens find one another's
// controllers without holding references. UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

class ServiceLocator {
public:
    static ServiceLocator &instance();

    // Owning entry: the locator keeps the object until it is removed, replaced or the locator is cleared.
    template <class T>
    T *put(std::unique_ptr<T> object, const QString &tag = {})
    {
        T *raw = object.get();
        std::shared_ptr<T> owned(std::move(object));
        store<T>(tag, [owned] { return static_cast<void *>(owned.get()); });
        return raw;
    }

    // Borrowing entry: the caller keeps ownership; a borrowed QObject that is destroyed is found no more.
    template <class T>
    T *put(T *object, const QString &tag = {})
    {
        if constexpr (std::is_base_of_v<QObject, T>) {
            QPointer<T> guard(object);
            store<T>(tag, [guard] { return static_cast<void *>(guard.data()); });
        } else {
            store<T>(tag, [object] { return static_cast<void *>(object); });
        }
        return object;
    }

    // The entry of that type and tag, or null when there is none.
    template <class T>
    T *find(const QString &tag = {}) const
    {
        const auto it = entries_.find(Key{std::type_index(typeid(T)), tag});
        return it == entries_.end() ? nullptr : static_cast<T *>(it->second());
    }

    // Drops the entry (destroying an owned object); false when there was none.
    template <class T>
    bool remove(const QString &tag = {})
    {
        const auto it = entries_.find(Key{std::type_index(typeid(T)), tag});
        if (it == entries_.end())
            return false;
        const Getter dropped = std::move(it->second); // destroyed after the registry is consistent again
        entries_.erase(it);
        return true;
    }

    void clear()
    {
        const auto dropped = std::exchange(entries_, {});
    }

private:
    using Key = std::pair<std::type_index, QString>;
    using Getter = std::function<void *()>;

    template <class T>
    void store(const QString &tag, Getter getter)
    {
        // A replaced owning entry is destroyed only after the new one is in place, so its destructor may
        // look the registry up safely.
        Getter old = std::exchange(entries_[Key{std::type_index(typeid(T)), tag}], std::move(getter));
    }

    std::map<Key, Getter> entries_;
};
