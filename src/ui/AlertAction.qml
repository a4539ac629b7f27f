import QtQml

// One button of an AlertDialog: its text, its role ("default", "cancel" or "destructive") and
// what it does. The dialog closes after the action has run.
QtObject {
    property string text
    property string role: "default"

    signal triggered()
}
