pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Library
import Tunevale.Ui

// The Songs tab: every song of the library as one searchable, sortable list with a selection
// mode (All Songs), or the top of the store with its folders (File System). The root page of the
// tab's navigation stack; folder rows push folder screens on it.
//
// `selectionBarVisible` is the tab frame's flag: written when the selection bar's condition
// changes here or on a folder screen above, and set false when the screen disappears.
// `bottomOverlap` is how far the frame's player button reaches up over the bottom of the screen.
NavigationPage {
    id: screen

    property bool selectionBarVisible
    property real bottomOverlap
    property SongsViewModel viewModel: SongsViewModel {}
    readonly property SongListActions actions: viewModel.actions
    readonly property bool allSongs: viewModel.viewMode === SongsViewModel.ViewMode.allSongs

    objectName: "SongsView"
    title: "Songs"
    searchable: true
    destinations: ({ "FolderRoute": folderDestination })
    onSearchTextChanged: viewModel.searchText = searchText
    onAppeared: viewModel.load()
    onDisappeared: selectionBarVisible = false

    leadingItems: [
        ToolbarButton {
            objectName: "selectButton"
            visible: screen.allSongs
            text: screen.actions.isSelecting ? "Cancel" : "Select"
            color: Theme.accent
            onClicked: screen.actions.selectOrCancel()
        }
    ]
    trailingItems: [
        ToolbarButton {
            objectName: "sortDirectionButton"
            visible: screen.allSongs
            symbol: screen.viewModel.ascending ? "arrow.up" : "arrow.down"
            color: Theme.accent
            onClicked: screen.viewModel.ascending = !screen.viewModel.ascending
        }
    ]

    PlayPauseKey {
        enabled: screen.shown && screen.enabled
    }

    Connections {
        target: screen.actions
        function onBarVisibleChanged() {
            screen.selectionBarVisible = screen.actions.barVisible
        }
    }

    // Each choice of the File System view shows it from its top; a new load, search or order shows
    // the lists from their tops.
    Connections {
        target: screen.viewModel
        function onViewModeChanged() {
            if (!screen.allSongs)
                screen.fileSystemTopAsked()
        }
        function onListsChanged() {
            screen.showListsFromTop()
        }
        function onSearchTextChanged() {
            screen.showListsFromTop()
        }
        function onSortFieldChanged() {
            screen.showListsFromTop()
        }
        function onAscendingChanged() {
            screen.showListsFromTop()
        }
    }

    // Asks the File System list to show its top; one not made yet shows it when it is made.
    signal fileSystemTopAsked()

    function showListsFromTop() {
        allSongsList.positionViewAtBeginning()
        fileSystemTopAsked()
    }

    Component {
        id: folderDestination

        FolderSongsView {
            bottomOverlap: screen.bottomOverlap
            onSelectionBarVisibleChanged: screen.selectionBarVisible = selectionBarVisible
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SegmentedPicker {
            objectName: "viewPicker"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pageMargin
            Layout.rightMargin: Theme.pageMargin
            Layout.topMargin: Theme.spacingSmall
            Layout.bottomMargin: Theme.spacingHairline
            label: "View"
            model: screen.viewModel.viewModeTexts
            currentIndex: screen.viewModel.viewMode
            onActivated: index => screen.viewModel.changeViewMode(index)
        }

        SegmentedPicker {
            objectName: "sortPicker"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pageMargin
            Layout.rightMargin: Theme.pageMargin
            Layout.topMargin: Theme.spacingTight
            Layout.bottomMargin: Theme.spacingHairline
            visible: screen.allSongs
            label: "Sort"
            model: screen.viewModel.filterOptions
            currentIndex: screen.viewModel.filterOptions.indexOf(screen.viewModel.sortField)
            onActivated: index => screen.viewModel.sortField = screen.viewModel.filterOptions[index]
        }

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

            ListView {
                id: allSongsList
                objectName: "allSongsList"
                anchors.fill: parent
                visible: screen.allSongs && screen.viewModel.emptyText === ""
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                bottomMargin: presenter.barHeight
                // Rows that leave the list make the rows that come in, rather than new ones.
                reuseItems: true
                model: screen.viewModel.shownSongs
                ScrollIndicator.vertical: ScrollIndicator {}

                delegate: LibrarySongRow {
                    required property int index

                    width: allSongsList.width
                    // A row made again for another song shows it closed.
                    ListView.onPooled: offset = 0
                    separatorVisible: index < allSongsList.count - 1
                    actions: screen.actions
                    songs: screen.viewModel.shownSongs
                }
            }

            // Made when File System is first chosen, and loaded by name: a component of this
            // file could not be made by another file's loader.
            OnDemandLoader {
                id: fileSystemList
                anchors.fill: parent
                visible: !screen.allSongs && screen.viewModel.emptyText === ""
                needed: visible
                Component.onCompleted: setSource("qrc:/qt/qml/Tunevale/Library/SongsFileSystemList.qml", {
                    screen: screen,
                    bottomMargin: Qt.binding(() => presenter.barHeight)
                })
            }
        }
    }

    SongActionsPresenter {
        id: presenter
        actions: screen.actions
        bottomOverlap: screen.bottomOverlap
    }
}
