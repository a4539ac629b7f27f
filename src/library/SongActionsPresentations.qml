import QtQuick
import Tunevale.Library
import Tunevale.Ui

// What the song actions present: the add-to-playlist sheet, the information alert, and the
// single and bulk "Delete!" confirmations. Each opens as it is made when it is asked for then.
Item {
    id: presented

    required property SongListActions actions

    AddToPlaylistSheet {
        isPresented: presented.actions.hasPlaylistTarget
        target: presented.actions.playlistTarget
        onDismissed: presented.actions.clearPlaylistTarget()
    }

    AlertDialog {
        objectName: "infoAlert"
        isPresented: presented.actions.hasAlert
        title: presented.actions.alertTitle
        message: presented.actions.alertMessage
        onDismissed: presented.actions.clearAlert()
    }

    ConfirmationAlert {
        objectName: "deleteAlert"
        isPresented: presented.actions.hasDeleteTarget
        title: "Delete!"
        message: presented.actions.deleteMessage
        onAnswered: yes => presented.actions.answerDelete(yes)
    }

    ConfirmationAlert {
        objectName: "bulkDeleteAlert"
        isPresented: presented.actions.confirmBulkDelete
        title: "Delete!"
        message: presented.actions.bulkDeleteMessage
        onAnswered: yes => presented.actions.answerBulkDelete(yes)
    }
}
