/*
 * Copies each song into a QStandardItem whose roles hold its fields, with "unknown" for a missing
 * title, album, artist or genre, and shows them through a case-insensitive QSortFilterProxyModel.
 * sortBy picks the field, which sets both the filter role and the sort role. flip reverses the
 * order. Both go through sort, which re-sorts and emits sortChanged, so the QML rereads
 * subtitleRole and ascending.
 */
#include "PeerList.h"

namespace {
// Roles start just above Qt::UserRole. CreationDate gets no role name, so QML never reads it; it
// only orders the Date field.
enum Role { Name = Qt::UserRole + 1, Title, Date, Album, Artist, Genre, Size, Length, CreationDate };

// The role each field is searched by, and the one it is sorted by (dates by the moment).
constexpr int searchRoles[] = { Name, Title, Name, Album, Artist, Genre };
// All three tables are indexed by field_, so sortBy expects a field from 0 to 5.
constexpr int sortRoles[] = { Name, Title, CreationDate, Album, Artist, Genre };
const char* const subtitleRoles[] = { "size", "title", "date", "album", "artist", "genre" };
} // namespace

PeerList::PeerList(const QList<songInfoModel>& songs, QObject* parent)
    : QObject(parent)
{
    source_.setItemRoleNames({ { Name, "songTitle" }, { Title, "title" }, { Date, "date" }, { Album, "album" },
        { Artist, "artist" }, { Genre, "genre" }, { Size, "size" }, { Length, "detail" } });
    for (const songInfoModel& song : songs) {
        auto* item = new QStandardItem;
        item->setData(song.songTitle.value_or(QString()), Name);
        item->setData(song.name.value_or(QStringLiteral("unknown")), Title);
        item->setData(song.date(), Date);
        item->setData(song.album.value_or(QStringLiteral("unknown")), Album);
        item->setData(song.artist.value_or(QStringLiteral("unknown")), Artist);
        item->setData(song.genre.value_or(QStringLiteral("unknown")), Genre);
        item->setData(song.songSize(), Size);
        item->setData(song.songLength.value_or(QString()), Length);
        item->setData(song.creationDate.value_or(QDateTime()), CreationDate);
        source_.appendRow(item);
    }
    proxy_.setSourceModel(&source_);
    proxy_.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy_.setFilterRole(Name);
    proxy_.setSortRole(Name);
    proxy_.sort(0, order_);
}

QString PeerList::subtitleRole() const
{
    return QString::fromLatin1(subtitleRoles[field_]);
}

void PeerList::search(const QString& text)
{
    proxy_.setFilterFixedString(text);
}

void PeerList::sortBy(int field)
{
    field_ = field;
    // The search text stays as it is while the role changes, so the proxy filters the rows again
    // on the new field.
    proxy_.setFilterRole(searchRoles[field]);
    sort();
}

void PeerList::flip()
{
    // The order is toggled before sorting, so two flips bring back the first order.
    order_ = ascending() ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort();
}

void PeerList::sort()
{
    proxy_.setSortRole(sortRoles[field_]);
    proxy_.sort(0, order_);
    emit sortChanged();
}
