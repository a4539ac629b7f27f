/*
 * Lists music-library items for the picker. The constructor reads every item of the folder off the
 * main thread, and publish stores them on the main thread. filter rebuilds shown_, the indexes of
 * items matching searchText_. Picks are indexes into items_, so they keep referring to the same
 * items whatever the search shows.
 */
#include "import/local/MusicLibraryPickerModel.h"

#include "library/LibraryScan.h"
#include "store/DurationText.h"

#include <QPointer>

MusicLibraryPickerModel::MusicLibraryPickerModel(QObject* parent)
    : MusicLibraryPickerModel(MediaLibrary::folderPath(), userInitiatedRunner(), parent)
{ }

MusicLibraryPickerModel::MusicLibraryPickerModel(QString folder, BackgroundRunner runner, QObject* parent)
    : QAbstractListModel(parent)
{
    // The model is captured as a QPointer, not as this. isLoading stays true until publish runs.
    runner([self = QPointer(this), folder = std::move(folder)] {
        auto items = MediaLibrary::items(folder, supportedAudioExtensions());
        publishOnMainThread(self,
            [items = std::move(items)](MusicLibraryPickerModel& model) mutable { model.publish(std::move(items)); });
    });
}

void MusicLibraryPickerModel::publish(QList<MediaItem> items)
{
    items_ = std::move(items);
    filter();
    // The rows are reset before isLoading turns false, so a view already has the items when
    // loading ends.
    isLoading_ = false;
    emit isLoadingChanged();
}

void MusicLibraryPickerModel::filter()
{
    beginResetModel();
    shown_.clear();
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const MediaItem& item = items_[i];
        // An empty search shows every item. A missing title counts as empty text, so only the
        // artist or album can match such an item.
        if (searchText_.isEmpty() || item.title.value_or(QString()).contains(searchText_, Qt::CaseInsensitive)
            || item.artist.contains(searchText_, Qt::CaseInsensitive)
            || item.albumTitle.contains(searchText_, Qt::CaseInsensitive))
            shown_.append(i);
    }
    endResetModel();
}

int MusicLibraryPickerModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: any valid parent has no rows.
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant MusicLibraryPickerModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Rows map through shown_ to items_, so PickedRole tests the item's index, not the row number.
    const qsizetype itemIndex = shown_[index.row()];
    const MediaItem& item = items_[itemIndex];
    switch (role) {
    case TitleRole:
        return item.title.value_or(QString());
    case ArtistRole:
        return item.artist;
    case AlbumRole:
        return item.albumTitle;
    case DurationRole:
        return durationText(item.playbackDuration);
    case PickedRole:
        return picked_.contains(itemIndex);
    default:
        return {};
    }
}

QHash<int, QByteArray> MusicLibraryPickerModel::roleNames() const
{
    return { { TitleRole, "title" }, { ArtistRole, "artist" }, { AlbumRole, "album" }, { DurationRole, "duration" },
        { PickedRole, "picked" } };
}

void MusicLibraryPickerModel::setSearchText(const QString& text)
{
    if (searchText_ == text)
        return;
    searchText_ = text;
    emit searchTextChanged();
    filter();
}

void MusicLibraryPickerModel::toggle(int row)
{
    if (row < 0 || row >= shown_.size())
        return;
    const qsizetype itemIndex = shown_[row];
    // removeOne fails when the item was not picked, and the item is then appended, which keeps
    // picking order.
    if (!picked_.removeOne(itemIndex))
        picked_.append(itemIndex);
    emit dataChanged(index(row), index(row), { PickedRole });
    emit pickedCountChanged();
}

QVariantList MusicLibraryPickerModel::pickedItems() const
{
    QVariantList items;
    for (const qsizetype itemIndex : picked_)
        items.append(QVariant::fromValue(items_[itemIndex]));
    return items;
}
