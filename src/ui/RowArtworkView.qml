import QtQuick
import Tunevale.Ui

// A row's artwork: the song's thumbnail filling its frame, or the named asset, aspect-filled and
// tinted when the artwork carries a tint.
Item {
    id: view

    required property rowArtwork artwork
    property real radius

    Loader {
        anchors.fill: parent
        sourceComponent: view.artwork.isSong ? songArtwork : assetArtwork
    }

    Component {
        id: songArtwork
        SongArtworkView {
            songLink: view.artwork.songLink
            thumbnail: true
            contentMode: ImageView.Fill
            radius: view.radius
        }
    }

    Component {
        id: assetArtwork
        AssetImage {
            name: view.artwork.assetName
            tint: view.artwork.hasTint ? view.artwork.tint : undefined
            contentMode: ImageView.Fill
            radius: view.radius
        }
    }
}
