import QtQuick
import Tunevale.Library
import Tunevale.Ui

// A song row of the favourites and of a playlist's songs: the song's MusicRow; a tap plays the
// list from the song. The screen gives its swipe actions. Built by a view over a SongListModel.
SwipeActionsRow {
    id: row

    required property string songTitle
    required property string songLink
    required property string subtitle
    required property string detail
    property SongListModel songs

    objectName: "songRow_" + songTitle
    separatorLeading: Theme.artworkRowInset
    onClicked: songs.playFrom(songLink)

    MusicRow {
        artwork: RowArtwork.song(row.songLink)
        title: row.songTitle
        subtitle: row.subtitle
        detail: row.detail
        isPlayingIndicatorVisible: false
    }
}
