import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Library
import Tunevale.Platform.Ui
import Tunevale.Ui

// The add-to-playlist sheet in its three uses: adding the songs of `target` (a PlaylistTarget
// value made in C++) to a playlist, creating a playlist (no target, no playlist), and renaming
// `updatePlaylist` (a PlaylistsModel value). Its logic is AddToPlaylistSheetModel's; `change`
// follows each write the opener may want to reflect. Both values are read when the sheet appears.
SheetContainer {
    id: sheet

    property var target
    property var updatePlaylist

    signal change()

    sourceComponent: NavigationStack {
        NavigationPage {
            id: page

            objectName: "AddToPlaylistSheet"
            title: sheetModel.title
            leadingItems: [
                ToolbarButton {
                    objectName: "sheetCancel"
                    text: "Cancel"
                    color: Theme.accent
                    onClicked: sheet.dismiss()
                }
            ]
            onAppeared: {
                sheetModel.target = sheet.target
                sheetModel.updatePlaylist = sheet.updatePlaylist
                sheetModel.appear()
            }

            AddToPlaylistSheetModel {
                id: sheetModel
                onChanged: sheet.change()
                onDismissRequested: sheet.dismiss()
            }

            ColumnLayout {
                objectName: "playlistList"
                anchors.fill: parent
                visible: !sheetModel.isCreating
                spacing: Theme.spacingSmall

                BannerAdContainer {
                    adUnitID: AdUnitIDs.banner
                }

                EmptyStateView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: sheetModel.playlistCount === 0
                    text: "No playlists found."
                }

                ListView {
                    id: list
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: sheetModel.playlistCount > 0
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: sheetModel.shownPlaylists

                    delegate: SwipeActionsRow {
                        id: playlistRow

                        required property var playlist
                        required property string name
                        required property int index

                        objectName: "playlistRow_" + name
                        width: list.width
                        separatorLeading: Theme.artworkRowInset
                        separatorVisible: index < list.count - 1
                        onClicked: sheetModel.addSongs(index)

                        PlaylistRow {
                            playlist: playlistRow.playlist
                        }
                    }
                }

                PrimaryButtonStyle {
                    objectName: "createNewPlaylist"
                    Layout.margins: Theme.pageMargin
                    Layout.topMargin: Theme.spacingSmall
                    text: "Create New Playlist"
                    icon.name: "plus"
                    onClicked: sheetModel.createNewPlaylist()
                }
            }

            ColumnLayout {
                objectName: "playlistForm"
                anchors.fill: parent
                anchors.topMargin: Theme.spacingXXLarge
                visible: sheetModel.isCreating
                spacing: Theme.spacingXLarge
                // Typing goes into the name as soon as the form shows.
                onVisibleChanged: if (visible) nameField.forceActiveFocus(Qt.TabFocusReason)

                TextField {
                    id: nameField
                    objectName: "playlistName"
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.pageMargin
                    Layout.rightMargin: Theme.pageMargin
                    placeholderText: "Playlist name"
                    placeholderTextColor: SystemColors.secondaryLabel
                    text: sheetModel.newName
                    font: Fonts.custom("Montserrat-Regular", Theme.subheadlineSize)
                    color: SystemColors.label
                    padding: Theme.spacingMedium
                    onTextEdited: sheetModel.newName = text
                    onAccepted: focus = false

                    background: Rectangle {
                        radius: Theme.controlRadius
                        color: SystemColors.secondarySystemGroupedBackground
                        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
                        border.width: 1
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.pageMargin
                    Layout.rightMargin: Theme.pageMargin
                    spacing: Theme.spacingMedium

                    OutlineButtonStyle {
                        objectName: "formCancel"
                        Layout.preferredWidth: 1
                        text: "Cancel"
                        onClicked: sheetModel.cancelForm()
                    }

                    PrimaryButtonStyle {
                        objectName: "formSave"
                        Layout.preferredWidth: 1
                        text: sheetModel.saveButtonTitle
                        onClicked: sheetModel.savePlaylist()
                    }
                }

                Item {
                    Layout.fillHeight: true
                }
            }

            AlertDialog {
                isPresented: sheetModel.hasAlert
                title: sheetModel.alertTitle
                message: sheetModel.alertMessage
                onDismissed: sheetModel.clearAlert()
            }
        }
    }
}
