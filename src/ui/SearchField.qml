import QtQuick
import Tunevale.Platform.Ui

// The platform's search field: a rounded grey field with a magnifying glass, the prompt while it
// is empty, and a clear button while it holds text. It shows `text` and reports the user's edits
// through `edited`.
Rectangle {
    id: field

    property string text
    property string prompt: "Search"

    signal edited(string text)

    // Puts the keyboard's focus in the field, ready for typing.
    function focusInput() {
        input.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    implicitWidth: 200
    implicitHeight: 36
    radius: Theme.controlRadius
    color: SystemColors.tertiarySystemFill

    SystemImage {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        color: SystemColors.secondaryLabel
        pointSize: Theme.bodySize
    }

    TextInput {
        id: input
        objectName: "searchInput"
        anchors.left: glass.right
        anchors.leftMargin: 6
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        text: field.text
        font: Fonts.system(Theme.bodySize)
        color: SystemColors.label
        selectByMouse: true
        clip: true
        activeFocusOnTab: true
        onTextEdited: field.edited(text)

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text === "" && !input.preeditText
            text: field.prompt
            font: input.font
            color: SystemColors.secondaryLabel
        }
    }

    SystemImage {
        id: clear
        objectName: "clearSearch"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingSmall
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text !== ""
        name: "xmark.circle.fill"
        color: SystemColors.secondaryLabel
        pointSize: Theme.bodySize

        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            onClicked: field.edited("")
        }
    }
}
