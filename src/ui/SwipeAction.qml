import QtQuick

// One swipe action of a SwipeActionsRow: its title, its system symbol, its tint (red
// for the destructive role unless tinted otherwise) and what it does.
QtObject {
    property string text
    property string symbol
    property color tint: role === "destructive" ? "#ff3b30" : "#8e8e93"
    property string role: "default"

    signal triggered()
}
