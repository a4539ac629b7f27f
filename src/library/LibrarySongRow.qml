import QtQuick
import QtQuick.Layouts
import Tunevale.Library
import Tunevale.Platform.Ui
import Tunevale.Ui

// A song row of the Songs and folder screens: a tap plays the list from the song or, in
// selection mode, toggles its mark; the swipe actions delete it, make it a favourite or add it
// to a playlist. Built by a view over a SongListModel.
SwipeActionsRow {
    id: row

    required property string songTitle
    required property string songLink
    required property string subtitle
    required property string detail
    property SongListActions actions
    property SongListModel songs

    objectName: "songRow_" + songTitle
    separatorLeading: (actions.isSelecting ? 30 : 0) + Theme.artworkRowInset
    onClicked: actions.isSelecting ? actions.toggle(songLink) : songs.playFrom(songLink)
    trailingActions: [
        SwipeAction {
            text: "Delete"
            symbol: "trash"
            role: "destructive"
            onTriggered: row.actions.askDelete(row.songLink)
        },
        SwipeAction {
            text: "Favorite"
            symbol: "heart"
            tint: SystemColors.pink
            onTriggered: row.actions.favoriteOne(row.songLink)
        },
        SwipeAction {
            text: "Playlist"
            symbol: "text.badge.plus"
            tint: SystemColors.orange
            onTriggered: row.actions.addOneToPlaylist(row.songLink)
        }
    ]

    RowLayout {
        spacing: Theme.spacingSmall

        SystemImage {
            objectName: "selectionMark"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: pointSize
            Layout.preferredHeight: pointSize
            visible: row.actions.isSelecting
            name: row.actions.selection.includes(row.songTitle) ? "checkmark.circle.fill" : "circle"
            color: Theme.accent
            pointSize: Theme.iconSize
        }

        MusicRow {
            Layout.fillWidth: true
            artwork: RowArtwork.song(row.songLink)
            title: row.songTitle
            subtitle: row.subtitle
            detail: row.detail
            isPlayingIndicatorVisible: false
        }
    }
}
