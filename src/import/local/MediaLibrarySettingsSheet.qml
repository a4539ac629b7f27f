import QtQuick
import QtQuick.Layouts
import Tunevale.Platform.Audio
import Tunevale.Platform.Ui
import Tunevale.Ui

// The app's own settings page for the music library: one switch that changes the answer, left off
// and untouchable where the library is restricted.
SheetContainer {
    id: settings
    objectName: "mediaLibrarySettings"

    sourceComponent: NavigationStack {
        NavigationPage {
            title: "Settings"
            inlineTitle: true
            trailingItems: [
                ToolbarButton {
                    objectName: "settingsDone"
                    text: "Done"
                    color: Theme.accent
                    onClicked: settings.dismiss()
                }
            ]

            Rectangle {
                anchors.fill: parent
                color: SystemColors.systemGroupedBackground

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    spacing: 8

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 52
                        radius: 10
                        color: SystemColors.secondarySystemGroupedBackground

                        ToggleSwitch {
                            objectName: "musicLibraryAccess"
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 12
                            text: "Music Library"
                            font: Fonts.custom("Montserrat-SemiBold", 15)
                            enabled: MediaLibraryAuthorization.status !== 2
                            checked: MediaLibraryAuthorization.status === 3
                            onClicked: MediaLibraryAuthorization.status = checked ? 1 : 3
                        }
                    }

                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        wrapMode: Text.WordWrap
                        text: MediaLibraryAuthorization.status === 2
                            ? "Access to the music library is restricted on this device."
                            : "Allow Tunevale to read the songs in your Music folder."
                        font: Fonts.footnote
                        color: SystemColors.secondaryLabel
                    }
                }
            }
        }
    }
}
