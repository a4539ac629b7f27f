import QtQuick
import Tunevale.Library
import Tunevale.Ui

// What the Songs and folder screens lay over their song lists: the selection bar at the bottom
// while songs are selected, and what the song actions present: the add-to-playlist sheet, the
// information alert, and the single and bulk "Delete!" confirmations. Fills the screen.
Item {
    id: presenter

    required property SongListActions actions
    // How far something over the screen reaches up over its bottom edge; the bar's actions stay
    // above it.
    property real bottomOverlap
    // What the lists keep clear at their bottom.
    readonly property real barHeight: bar.visible ? bar.height : 0

    anchors.fill: parent

    // Made when songs are first selected.
    OnDemandLoader {
        id: bar
        objectName: "selectionActionBar"
        anchors.bottom: parent.bottom
        width: parent.width
        visible: presenter.actions.barVisible
        needed: visible

        sourceComponent: SelectionActionBar {
            count: presenter.actions.selectionCount
            bottomOverlap: presenter.bottomOverlap
            onPlaylistClicked: presenter.actions.addSelectedToPlaylist()
            onFavoriteClicked: presenter.actions.favoriteSelected()
            onDeleteClicked: presenter.actions.askBulkDelete()
        }
    }

    // Made when the actions first present something, and loaded by name so that its types are
    // read only then.
    OnDemandLoader {
        needed: presenter.actions.hasPlaylistTarget || presenter.actions.hasAlert
            || presenter.actions.hasDeleteTarget || presenter.actions.confirmBulkDelete
        Component.onCompleted: setSource("qrc:/qt/qml/Tunevale/Library/SongActionsPresentations.qml", {
            actions: presenter.actions
        })
    }
}
