import QtQuick
import Tunevale

// What the Songs and folder screens lay over their song lists: the selection bar at the bottom
// while songs are selected, and what the song actions present: the add-to-playlist sheet, the
// information alert, and the single and bulk "Delete!" confirmations. Fills the screen.
Item {
    id: presenter

    required property SongListActions actions
    // What the lists keep clear at their bottom.
    readonly property real barHeight: bar.visible ? bar.height : 0

    anchors.fill: parent

    SelectionActionBar {
        id: bar
        objectName: "selectionActionBar"
        anchors.bottom: parent.bottom
        width: parent.width
        visible: presenter.actions.barVisible
        count: presenter.actions.selectionCount
        onPlaylistClicked: presenter.actions.addSelectedToPlaylist()
        onFavoriteClicked: presenter.actions.favoriteSelected()
        onDeleteClicked: presenter.actions.askBulkDelete()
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

    AlertDialog {
        objectName: "deleteAlert"
        isPresented: presenter.actions.hasDeleteTarget
        title: "Delete!"
        message: presenter.actions.deleteMessage
        onDismissed: presenter.actions.answerDelete(false)

        AlertAction {
            text: "Yes"
            role: "destructive"
            onTriggered: presenter.actions.answerDelete(true)
        }

        AlertAction {
            text: "No"
            role: "cancel"
            onTriggered: presenter.actions.answerDelete(false)
        }
    }

    AlertDialog {
        objectName: "bulkDeleteAlert"
        isPresented: presenter.actions.confirmBulkDelete
        title: "Delete!"
        message: presenter.actions.bulkDeleteMessage
        onDismissed: presenter.actions.answerBulkDelete(false)

        AlertAction {
            text: "Yes"
            role: "destructive"
            onTriggered: presenter.actions.answerBulkDelete(true)
        }

        AlertAction {
            text: "No"
            role: "cancel"
            onTriggered: presenter.actions.answerBulkDelete(false)
        }
    }
}
