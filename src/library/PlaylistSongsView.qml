pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Library
import Tunevale.Ui

// One playlist's songs, as the Playlists screen's destination for a PlaylistsModel value
// (`navigationValue`). A tap plays the playlist from the song; "Remove" asks, then takes the
// song out of this playlist only.
NavigationPage {
    id: screen

    required property var navigationValue
    property PlaylistSongsViewModel viewModel: PlaylistSongsViewModel {
        playlist: screen.navigationValue
    }

    objectName: "PlaylistSongsView"
    title: viewModel.playlistName
    onAppeared: viewModel.load()

    PlayPauseKey {
        enabled: screen.shown && screen.enabled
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
            text: "No songs in this playlist yet."
        }

        ListView {
            id: list
            objectName: "playlistSongsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: screen.viewModel.shownSongs
            ScrollIndicator.vertical: ScrollIndicator {}

            delegate: SongListRow {
                id: row

                required property int index

                width: list.width
                separatorVisible: index < list.count - 1
                songs: screen.viewModel.shownSongs
                trailingActions: [
                    SwipeAction {
                        text: "Remove"
                        symbol: "trash"
                        role: "destructive"
                        onTriggered: screen.viewModel.askRemove(row.songLink)
                    }
                ]
            }
        }
    }

    ConfirmationAlert {
        objectName: "removeAlert"
        isPresented: screen.viewModel.hasRemoveTarget
        title: "Remove"
        message: screen.viewModel.removeMessage
        onAnswered: yes => screen.viewModel.answerRemove(yes)
    }
}
