#include "playback/SongInfoValues.h"

#include <array>
#include <utility>

bool sameSongInfo(const songInfoModel& a, const songInfoModel& b)
{
    // The size and date as values: equal values give equal texts, without making them.
    return a.songTitle == b.songTitle && a.byteCount == b.byteCount && a.songLength == b.songLength
        && a.songLink == b.songLink && a.artist == b.artist && a.album == b.album && a.genre == b.genre
        && a.creationDate == b.creationDate && a.name == b.name;
}

namespace {
// Every text field of the record with its name, in declared order.
template <typename Song> auto fieldsOf(Song& song)
{
    using Field = decltype(&song.songTitle);
    return std::array<std::pair<const char*, Field>, 7> { { { "songTitle", &song.songTitle },
        { "songLength", &song.songLength }, { "songLink", &song.songLink }, { "artist", &song.artist },
        { "album", &song.album }, { "genre", &song.genre }, { "name", &song.name } } };
}
} // namespace

QVariantMap songInfoValue(const songInfoModel& song)
{
    QVariantMap value { { QStringLiteral("songSize"), song.songSize() }, { QStringLiteral("date"), song.date() } };
    for (const auto& [name, field] : fieldsOf(song)) {
        if (*field)
            value.insert(QString::fromLatin1(name), **field);
    }
    return value;
}
