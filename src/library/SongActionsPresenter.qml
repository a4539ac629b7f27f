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

    AddToPlaylistSheet {
        isPresented: presenter.actions.hasPlaylistTarget
        target: presenter.actions.playlistTarget
        onDismissed: presenter.actions.clearPlaylistTarget()
    }

    AlertDialog {
        objectName: "infoAlert"
        isPresented: presenter.actions.hasAlert
        title: presenter.actions.alertTitle
        message: presenter.actions.alertMessage
        onDismissed: presenter.actions.clearAlert()
    }

    ConfirmationAlert {
        objectName: "deleteAlert"
        isPresented: presenter.actions.hasDeleteTarget
        title: "Delete!"
        message: presenter.actions.deleteMessage
        onAnswered: yes => presenter.actions.answerDelete(yes)
    }

    ConfirmationAlert {
        objectName: "bulkDeleteAlert"
        isPresented: presenter.actions.confirmBulkDelete
        title: "Delete!"
        message: presenter.actions.bulkDeleteMessage
        onAnswered: yes => presenter.actions.answerBulkDelete(yes)
    }
}
