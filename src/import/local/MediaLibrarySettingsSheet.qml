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
                    anchors.margins: Theme.pageMargin
                    spacing: Theme.spacingSmall

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 52
                        radius: Theme.controlRadius
                        color: SystemColors.secondarySystemGroupedBackground

                        ToggleSwitch {
                            objectName: "musicLibraryAccess"
                            anchors.fill: parent
                            anchors.leftMargin: Theme.pageMargin
                            anchors.rightMargin: Theme.spacingMedium
                            text: "Music Library"
                            font: Fonts.custom("Montserrat-SemiBold", Theme.subheadlineSize)
                            enabled: MediaLibraryAuthorization.status !== 2
                            checked: MediaLibraryAuthorization.status === 3
                            onClicked: MediaLibraryAuthorization.status = checked ? 1 : 3
                        }
                    }

                    Text {
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.pageMargin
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
