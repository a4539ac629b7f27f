import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale

// The Favorite tab: the favourite songs found in the library, in the order they were marked. A
// tap plays them from the song; "Remove" takes a song out of the favourites at once.
NavigationPage {
    id: screen

    property FavoritesViewModel viewModel: FavoritesViewModel {}

    objectName: "FavoritesView"
    title: "Favorite"
    onAppeared: viewModel.load()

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

            delegate: SwipeActionsRow {
                id: row

                required property string songTitle
                required property string songLink
                required property string subtitle
                required property string detail
                required property int index

                objectName: "songRow_" + songTitle
                width: list.width
                separatorLeading: 78
                separatorVisible: index < list.count - 1
                onClicked: screen.viewModel.shownSongs.playFrom(songLink)
                trailingActions: [
                    SwipeAction {
                        text: "Remove"
                        symbol: "trash"
                        role: "destructive"
                        onTriggered: screen.viewModel.removeSong(row.songLink)
                    }
                ]

                MusicRow {
                    artwork: RowArtwork.song(row.songLink)
                    title: row.songTitle
                    subtitle: row.subtitle
                    detail: row.detail
                    isPlayingIndicatorVisible: false
                }
            }
        }
    }
}
