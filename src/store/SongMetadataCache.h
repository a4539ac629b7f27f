#pragma once

#include "store/LockedCache.h"

#include <QString>

#include <functional>

// Song metadata kept in memory for the life of the process, so that a rescan reads only the files
// that changed. Keys name a file's identity (see fileIdentityKey); the oldest unused entries go
// first when the count limit is reached.
class SongMetadataCache {
public:
    struct Entry {
        QString artist;
        QString album;
        QString genre;
        QString name;
        QString length;

        bool operator==(const Entry&) const = default;
    };

    static constexpr qsizetype countLimit = 2000;

    // The one shared cache, made on first use.
    static SongMetadataCache& shared();

    SongMetadataCache();

    // The entry under `key`, from the cache or else from `loader`, whose result is then kept. The
    // loader runs outside the lock: two threads missing the same key both load, the later one's
    // entry stays. Any thread.
    [[nodiscard]] Entry entry(const QString& key, const std::function<Entry()>& loader);
    void removeAll();

private:
    LockedCache<QString, Entry> cache_;
};
