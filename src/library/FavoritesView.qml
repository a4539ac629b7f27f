pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Library
import Tunevale.Ui

// The Favorite tab: the favourite songs found in the library, in the order they were marked. A
// tap plays them from the song; "Remove" takes a song out of the favourites at once.
NavigationPage {
    id: screen

    property FavoritesViewModel viewModel: FavoritesViewModel {}

    objectName: "FavoritesView"
    title: "Favorite"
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
            text: "No favorite songs yet."
        }

        ListView {
            id: list
            objectName: "favoritesList"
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
                        onTriggered: screen.viewModel.removeSong(row.songLink)
                    }
                ]
            }
        }
    }
}
