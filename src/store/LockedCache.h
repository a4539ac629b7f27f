#pragma once

#include <QCache>
#include <QMutex>

#include <functional>
#include <optional>

// A count-limited in-memory cache any thread may use; the oldest unused entries go first when
// the limit is reached.
template <typename Key, typename T> class LockedCache {
public:
    explicit LockedCache(qsizetype countLimit)
        : cache_(countLimit)
    { }

    [[nodiscard]] std::optional<T> object(const Key& key)
    {
        QMutexLocker lock(&mutex_);
        if (const T* value = cache_.object(key))
            return *value;
        return std::nullopt;
    }

    void insert(const Key& key, const T& value)
    {
        QMutexLocker lock(&mutex_);
        cache_.insert(key, new T(value));
    }

    // The value under `key`, from the cache or else from `loader`, whose result is then kept. The
    // loader runs outside the lock: two threads missing the same key both load, the later one's
    // value stays.
    [[nodiscard]] T entry(const Key& key, const std::function<T()>& loader)
    {
        if (auto cached = object(key))
            return *std::move(cached);
        T loaded = loader();
        insert(key, loaded);
        return loaded;
    }

    [[nodiscard]] qsizetype count()
    {
        QMutexLocker lock(&mutex_);
        return cache_.count();
    }

    void removeAll()
    {
        QMutexLocker lock(&mutex_);
        cache_.clear();
    }

private:
    QMutex mutex_;
    QCache<Key, T> cache_;
};
