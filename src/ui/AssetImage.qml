import QtQuick
import Tunevale.Platform.Ui
import Tunevale.Ui

// An image asset of the app by name ("Folder"), at its natural size unless sized; in its own
// colours, or flat in `tint` when one is set.
ImageView {
    property string name

    source: ImageAssets.assetUrl(name)
}
