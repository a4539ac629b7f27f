import QtQuick
import Tunevale.Ui

// A song's embedded artwork, full size or as a thumbnail, shown with the placeholder until it is
// there; resizable, fitted or filled by `contentMode`.
ImageView {
    id: view

    required property string songLink
    property bool thumbnail

    image: loader.image

    ArtworkLoader {
        id: loader
        songLink: view.songLink
        thumbnail: view.thumbnail
    }
}
