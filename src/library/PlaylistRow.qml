import QtQuick
import Tunevale.Ui

// The row of one playlist, in the add-to-playlist sheet and on the Playlists screen: the
// playlist image in the accent colour, the name, and the count of its songs.
MusicRow {
    required property var playlist

    artwork: RowArtwork.asset("Playlists", Theme.accent)
    title: playlist.name
    subtitle: playlist.count + " Songs"
    detail: ""
    isPlayingIndicatorVisible: false
}
