import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Library
import Tunevale.Platform.Ui
import Tunevale.Ui

// One folder of the library: its sub-folders and the songs directly inside it, with the Songs
// screen's selection mode, swipe actions and confirmations, and a play-all button. Built by the
// Songs screen's destination for a FolderRoute (`navigationValue`), at any depth.
//
// `selectionBarVisible` follows the selection bar's condition here and turns false when the
// screen disappears; the Songs screen passes it on to the tab frame. `bottomOverlap` is the
// Songs screen's: how far the frame's player button reaches up over the bottom of the screen.
NavigationPage {
    id: screen

    required property var navigationValue
    property bool selectionBarVisible
    property real bottomOverlap
    property FolderSongsViewModel viewModel: FolderSongsViewModel {
        route: screen.navigationValue
    }
    readonly property SongListActions actions: viewModel.actions
    readonly property bool hasSongs: viewModel.shownSongs.count > 0

    objectName: "FolderSongsView"
    title: viewModel.route.name
    inlineTitle: true
    onAppeared: viewModel.load()
    onDisappeared: selectionBarVisible = false

    trailingItems: [
        ToolbarButton {
            objectName: "selectButton"
            visible: screen.hasSongs
            text: screen.actions.isSelecting ? "Cancel" : "Select"
            color: Theme.accent
            onClicked: screen.actions.selectOrCancel()
        },
        ToolbarButton {
            objectName: "playAllButton"
            visible: screen.hasSongs && !screen.actions.isSelecting
            symbol: "play.circle.fill"
            color: Theme.accent
            onClicked: screen.viewModel.shownSongs.playAll()
        }
    ]

    PlayPauseKey {
        enabled: screen.shown && screen.enabled
    }

    // Each load shows the folder from its top.
    Connections {
        target: screen.viewModel
        function onListsChanged() {
            folderList.showTop()
        }
    }

    Connections {
        target: screen.actions
        function onBarVisibleChanged() {
            screen.selectionBarVisible = screen.actions.barVisible
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BannerAdContainer {
            adUnitID: AdUnitIDs.banner
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyStateView {
                anchors.fill: parent
                visible: text !== ""
                text: screen.viewModel.emptyText
            }

            Rectangle {
                anchors.fill: parent
                visible: screen.viewModel.emptyText === ""
                color: SystemColors.systemGroupedBackground

                FolderContentList {
                    id: folderList
                    objectName: "folderList"
                    anchors.fill: parent
                    bottomMargin: presenter.barHeight
                    model: screen.viewModel.shownSongs
                    folders: screen.viewModel.shownSubfolders
                    actions: screen.actions
                    onFolderClicked: route => screen.navigationStack.navigate("FolderRoute", route)
                }
            }
        }
    }

    SongActionsPresenter {
        id: presenter
        actions: screen.actions
        bottomOverlap: screen.bottomOverlap
    }
}
