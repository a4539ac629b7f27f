import QtQuick

// A question the user answers "Yes" (destructive) or "No"; closing it any other way answers No.
AlertDialog {
    id: confirmation

    signal answered(bool yes)

    onDismissed: answered(false)

    AlertAction {
        text: "Yes"
        role: "destructive"
        onTriggered: confirmation.answered(true)
    }

    AlertAction {
        text: "No"
        role: "cancel"
        onTriggered: confirmation.answered(false)
    }
}
