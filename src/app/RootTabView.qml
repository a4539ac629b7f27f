pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tunevale.App
import Tunevale.Library
import Tunevale.Platform.Ui
import Tunevale.Playback
import Tunevale.Ui

// The app's main screen after the onboarding: five tabs, the player button over the middle of the
// tab bar, the full-screen player, and the launch tasks of each appearance.
Item {
    id: root
    objectName: "RootTabView"

    readonly property RootTabViewModel frame: frame
    readonly property Item playerView: cover.item

    RootTabViewModel {
        id: frame
        isFrameVisible: root.visible
        isWindowActive: root.Window.active
    }

    // A tab of the bar: its image over its title, in the accent while selected, grey otherwise.
    component TabBarItem: Pressable {
        id: item
        required property int tab
        property string title
        property string asset
        property string symbol
        readonly property bool selected: frame.selectedTab === tab
        readonly property color tint: selected ? Theme.accent : SystemColors.systemGray2

        Layout.fillWidth: true
        Layout.fillHeight: true
        Accessible.name: title
        onClicked: frame.selectedTab = tab

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 5
            spacing: Theme.spacingHairline

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 28
                height: 28

                AssetImage {
                    anchors.fill: parent
                    visible: item.asset !== ""
                    name: item.asset
                    tint: item.tint
                }

                SystemImage {
                    anchors.centerIn: parent
                    visible: item.symbol !== ""
                    name: item.symbol
                    color: item.tint
                    pointSize: Theme.navigationIconSize
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: item.title
                font: Fonts.system(Theme.tabLabelSize, item.selected ? Font.DemiBold : Font.Normal)
                color: item.tint
            }
        }
    }

    StackLayout {
        id: tabs
        objectName: "tabContent"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: tabBar.top
        currentIndex: frame.selectedTab
        // Under the player neither the keyboard nor a shortcut reaches the tabs.
        enabled: !cover.presented

        NavigationStack {
            objectName: "songsTab"

            SongsView {
                selectionBarVisible: frame.selectionBarVisible
                onSelectionBarVisibleChanged: frame.selectionBarVisible = selectionBarVisible
                bottomOverlap: playerButton.height - tabBar.height - playerButton.offset
            }
        }

        // The other tabs' screens are made when first selected, and loaded by name so that
        // their types are read only then; each keeps its state from then on.
        OnDemandLoader {
            objectName: "cloudTab"
            needed: StackLayout.isCurrentItem
            source: "qrc:/qt/qml/Tunevale/Import/CloudHubView.qml"
        }

        Item {
            objectName: "spacerTab"
        }

        OnDemandLoader {
            objectName: "favoritesTab"
            needed: StackLayout.isCurrentItem
            source: "qrc:/qt/qml/Tunevale/Library/FavoritesTab.qml"
        }

        OnDemandLoader {
            objectName: "playlistsTab"
            needed: StackLayout.isCurrentItem
            source: "qrc:/qt/qml/Tunevale/Library/PlaylistsTab.qml"
        }
    }

    Rectangle {
        id: tabBar
        objectName: "tabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.tabBarHeight
        color: SystemColors.systemBackground
        enabled: !cover.presented

        Rectangle {
            width: parent.width
            height: 0.5
            color: Qt.rgba(0, 0, 0, 0.3)
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            TabBarItem { objectName: "songsTabItem"; tab: RootTabViewModel.Songs; title: "Songs"; asset: "Songs" }
            TabBarItem { objectName: "cloudTabItem"; tab: RootTabViewModel.Cloud; title: "Import"; symbol: "square.and.arrow.down" }
            TabBarItem { objectName: "spacerTabItem"; tab: RootTabViewModel.Spacer; activeFocusOnTab: false }
            TabBarItem { objectName: "favoritesTabItem"; tab: RootTabViewModel.Favorites; title: "Favorite"; asset: "Favorite" }
            TabBarItem { objectName: "playlistsTabItem"; tab: RootTabViewModel.Playlists; title: "Playlists"; asset: "Playlists" }
        }
    }

    Pressable {
        id: playerButton
        objectName: "playerButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -offset
        width: 64
        height: 64
        ringRadius: height / 2 + 3
        enabled: !cover.presented
        Accessible.name: "Now Playing"
        onClicked: frame.playerButtonTapped()

        property real offset: frame.playerButtonOffset
        Behavior on offset {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }

        AssetImage {
            anchors.fill: parent
            name: "Player BTN"
        }
    }

    // The full-screen player: slides up while PlayerEnvironment asks for it and is made anew for
    // each presentation; closing it slides it down and then ends it.
    Loader {
        id: cover
        objectName: "playerCover"
        readonly property bool presented: PlayerEnvironment.isPlayerPresented
        // How far the cover is lowered, as a share of the height: only a presentation moves it,
        // never a change of the frame's size.
        property real lowered: presented ? 0 : 1
        width: parent.width
        height: parent.height
        y: lowered * parent.height
        active: presented || lowered < 1
        visible: active

        Behavior on lowered {
            NumberAnimation { duration: 350; easing.type: Easing.OutCubic }
        }

        onPresentedChanged: if (!presented && item) PresentationStack.dismiss(item)
        onLoaded: PresentationStack.present(item)

        // By name: the player's types are read when it is first presented. It shows the library's
        // add-to-playlist sheet.
        Component.onCompleted: setSource("qrc:/qt/qml/Tunevale/Playback/PlayerView.qml", {
            addToPlaylistSheet: "qrc:/qt/qml/Tunevale/Library/AddToPlaylistSheet.qml"
        })

        Connections {
            target: cover.item
            function onDismiss() { PlayerEnvironment.isPlayerPresented = false }
        }
    }

    // Made when the player button first finds no player, and loaded by name.
    OnDemandLoader {
        id: playerUnavailable
        needed: frame.showPlayerUnavailableAlert
        Component.onCompleted: setSource("qrc:/qt/qml/Tunevale/Playback/PlayerUnavailableAlert.qml", {
            objectName: "playerUnavailableAlert",
            isPresented: Qt.binding(() => frame.showPlayerUnavailableAlert)
        })

        Connections {
            target: playerUnavailable.item
            function onDismissed() { frame.showPlayerUnavailableAlert = false }
        }
    }
}
