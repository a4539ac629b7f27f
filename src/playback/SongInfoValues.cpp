#include "playback/SongInfoValues.h"

#include <algorithm>
#include <utility>

bool sameSongInfo(const songInfoModel& a, const songInfoModel& b)
{
    return a.songTitle == b.songTitle && a.songSize == b.songSize && a.songLength == b.songLength
        && a.songLink == b.songLink && a.artist == b.artist && a.album == b.album && a.genre == b.genre
        && a.date == b.date && a.name == b.name;
}

bool sameSongInfos(const QList<songInfoModel>& a, const QList<songInfoModel>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameSongInfo);
}

QVariantMap songInfoValue(const songInfoModel& song)
{
    const std::pair<const char*, const std::optional<QString>*> fields[]
        = { { "songTitle", &song.songTitle }, { "songSize", &song.songSize }, { "songLength", &song.songLength },
              { "songLink", &song.songLink }, { "artist", &song.artist }, { "album", &song.album },
              { "genre", &song.genre }, { "date", &song.date }, { "name", &song.name } };
    QVariantMap value;
    for (const auto& [name, field] : fields) {
        if (*field)
            value.insert(QString::fromLatin1(name), **field);
    }
    return value;
}
