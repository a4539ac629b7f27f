pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Library
import Tunevale.Ui

// The Playlists tab: every playlist with its song count, sorted by name. "plus" creates one
// through the sheet, "Edit" renames one, "Delete" asks first; a row opens the playlist's songs.
NavigationPage {
    id: screen

    property PlaylistsViewModel viewModel: PlaylistsViewModel {}
    property bool showCreate
    // The PlaylistsModel value the rename sheet is open for.
    property var editTarget: null

    objectName: "PlaylistsView"
    title: "Playlists"
    destinations: ({ "PlaylistsModel": playlistDestination })
    onAppeared: viewModel.load()

    trailingItems: [
        ToolbarButton {
            objectName: "createButton"
            symbol: "plus"
            color: Theme.accent
            onClicked: screen.showCreate = true
        }
    ]

    Component {
        id: playlistDestination

        PlaylistSongsView {}
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BannerAdContainer {
            adUnitID: AdUnitIDs.banner
        }

        EmptyStateView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.count === 0
            text: "No playlists yet.\nTap + to create one."
        }

        ListView {
            id: list
            objectName: "playlistsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.viewModel.shownPlaylists
            ScrollIndicator.vertical: ScrollIndicator {}

            delegate: SwipeActionsRow {
                id: row

                required property var playlist
                required property string name
                required property int index

                objectName: "playlistRow_" + name
                width: list.width
                disclosure: true
                separatorLeading: Theme.artworkRowInset
                separatorVisible: index < list.count - 1
                onClicked: screen.navigationStack.navigate("PlaylistsModel", playlist)
                trailingActions: [
                    SwipeAction {
                        text: "Delete"
                        symbol: "trash"
                        role: "destructive"
                        onTriggered: screen.viewModel.askDelete(row.playlist)
                    },
                    SwipeAction {
                        text: "Edit"
                        symbol: "pencil"
                        tint: Theme.accent
                        onTriggered: screen.editTarget = row.playlist
                    }
                ]

                PlaylistRow {
                    playlist: row.playlist
                }
            }
        }
    }

    AddToPlaylistSheet {
        objectName: "createSheet"
        isPresented: screen.showCreate
        onChange: screen.viewModel.load()
        onDismissed: screen.showCreate = false
    }

    AddToPlaylistSheet {
        objectName: "renameSheet"
        isPresented: screen.editTarget !== null
        updatePlaylist: screen.editTarget
        onChange: screen.viewModel.load()
        onDismissed: screen.editTarget = null
    }

    ConfirmationAlert {
        objectName: "deleteAlert"
        isPresented: screen.viewModel.hasDeleteTarget
        title: "Delete"
        message: screen.viewModel.deleteMessage
        onAnswered: yes => screen.viewModel.answerDelete(yes)
    }
}
