import QtQuick
import Tunevale.Platform.Ui
import Tunevale.Ui

// A system symbol by name ("speaker.wave.2.fill"), drawn in `color` in a square of `pointSize`.
ImageView {
    property string name
    property alias color: symbol.tint
    property real pointSize: Theme.bodySize

    id: symbol
    source: ImageAssets.symbolUrl(name)
    tint: SystemColors.label
    implicitWidth: pointSize
    implicitHeight: pointSize
}
