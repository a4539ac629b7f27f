import QtQuick
import QtTest
import Tunevale.App
import Tunevale.Platform.Core
import Tunevale.Playback
import "../support"

// The tab frame as the user meets it: its tabs in order, the selection bar that only Songs keeps,
// the player button that either says the player is not running or rides with the selection bar,
// the player cover, and the count of its appearances.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: frameComponent
        RootTabView {
            width: 390
            height: 844
        }
    }

    Component {
        id: sceneComponent
        SceneContent {
            width: 390
            height: 844
        }
    }

    BoolSetting {
        id: showOpenAd
        key: "ShowOpenAd"
    }

    BoolSetting {
        id: hasSeenOnboarding
        key: "hasSeenOnboarding"
    }

    WindowTestCase {
        name: "RootTabView"

        function init() {
            PlayerEnvironment.isPlayerPresented = false
        }

        function test_tabsInOrderAndOnlySongsKeepsTheSelectionBar() {
            const view = createTemporaryObject(frameComponent, root)
            const items = ["songsTabItem", "cloudTabItem", "spacerTabItem", "favoritesTabItem", "playlistsTabItem"]
                .map(name => findChild(view, name))
            compare(items.map(item => item.title), ["Songs", "Import", "", "Favorite", "Playlists"])
            for (let i = 1; i < items.length; ++i)
                verify(items[i - 1].x < items[i].x)
            compare(view.frame.selectedTab, RootTabViewModel.Songs)
            compare(findChild(view, "tabContent").currentIndex, 0)

            for (let i = 1; i < items.length; ++i) {
                mouseClick(items[0])
                view.frame.selectionBarVisible = true
                // Low in its item: the player button covers the middle of the spacer.
                mouseClick(items[i], items[i].width / 2, items[i].height - 4)
                compare(view.frame.selectedTab, i)
                compare(findChild(view, "tabContent").currentIndex, i)
                verify(!view.frame.selectionBarVisible)
            }
            mouseClick(items[0])
            view.frame.selectionBarVisible = true
            mouseClick(items[0])
            verify(view.frame.selectionBarVisible)
        }

        // The spacer lies under the player button: Tab passes it, so no focus ring hides there.
        function test_tabPassesTheSpacerUnderThePlayerButton() {
            const view = createTemporaryObject(frameComponent, root)
            const cloud = findChild(view, "cloudTabItem")
            cloud.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(findChild(view, "favoritesTabItem").activeFocus)
        }

        // The tabs not on view at launch are made when first selected and kept from then on.
        function test_aTabIsMadeWhenFirstSelectedAndKept() {
            const view = createTemporaryObject(frameComponent, root)
            for (const [tab, item, screen] of [["cloudTab", "cloudTabItem", "CloudHubView"],
                    ["favoritesTab", "favoritesTabItem", "FavoritesView"],
                    ["playlistsTab", "playlistsTabItem", "PlaylistsView"]]) {
                const loader = findChild(view, tab)
                compare(loader.item, null, tab)
                mouseClick(findChild(view, item))
                const made = findChild(loader.item, screen) ?? loader.item
                compare(made.objectName, screen)
                mouseClick(findChild(view, "songsTabItem"))
                mouseClick(findChild(view, item))
                compare(findChild(loader.item, screen) ?? loader.item, made, tab)
            }
        }

        function test_playerButtonWithoutAPlayerShowsTheAlert() {
            const view = createTemporaryObject(frameComponent, root)
            const button = findChild(view, "playerButton")
            compare(button.Accessible.name, "Now Playing")
            compare(findChild(view, "playerUnavailableAlert"), null, "made when first shown")
            mouseClick(button)
            const alert = findChild(view, "playerUnavailableAlert")
            tryCompare(alert, "opened", true)
            compare(alert.title, "Alert")
            compare(alert.message, "Player is not running.")
            verify(!PlayerEnvironment.isPlayerPresented)
            mouseClick(findChild(alert.contentItem, "alertButton_OK"))
            tryCompare(alert, "visible", false)
            verify(!view.frame.showPlayerUnavailableAlert)
        }

        function test_playerButtonSitsAboveTheBarAndDropsUnderTheSelectionBar() {
            const view = createTemporaryObject(frameComponent, root)
            const button = findChild(view, "playerButton")
            compare(button.width, 64)
            compare(button.y + button.height, view.height - 19)
            view.frame.selectionBarVisible = true
            tryCompare(button, "y", view.height - 64 + 8)
        }

        function openedAlert(view, name) {
            const alert = findChild(view, name)
            tryCompare(alert, "opened", true, 3000, name)
            return alert
        }

        // Leaving Songs while selecting and coming back finds the bar as it was, and the player
        // button over the tab bar leaves each of its actions to the user's click.
        function test_everyActionOfTheSelectionBarIsReachableAfterATabSwitch() {
            const view = createTemporaryObject(frameComponent, root)
            const songs = findChild(view, "SongsView")
            tryVerify(() => songs.viewModel.shownSongs.count > 0)
            clickDrawn(findChild(view, "selectButton"))
            clickDrawn(findChild(songs, "allSongsList").itemAtIndex(0))
            const bar = findChild(songs, "selectionActionBar")
            verify(bar.visible)
            clickDrawn(findChild(view, "favoritesTabItem"))
            clickDrawn(findChild(view, "songsTabItem"))
            tryVerify(() => bar.visible)

            clickDrawn(findChild(bar, "barButton_Delete"))
            clickDrawn(findChild(openedAlert(view, "bulkDeleteAlert").contentItem, "alertButton_No"))
            clickDrawn(findChild(bar, "barButton_Playlist"))
            let sheet = null
            tryVerify(() => (sheet = findChild(root.Window.contentItem, "AddToPlaylistSheet")) !== null)
            clickDrawn(findChild(sheet, "sheetCancel"))
            tryVerify(() => findChild(root.Window.contentItem, "AddToPlaylistSheet") === null)
            clickDrawn(findChild(bar, "barButton_Favorite"))
            const favorite = openedAlert(view, "infoAlert")
            verify(!view.frame.showPlayerUnavailableAlert, "the player button took the click")
            compare(findChild(view, "playerUnavailableAlert"), null, "the player button took the click")
            clickDrawn(findChild(favorite.contentItem, "alertButton_OK"))
            tryVerify(() => !favorite.visible)
        }

        function test_theCoverShowsThePlayerWhilePresented() {
            const view = createTemporaryObject(frameComponent, root)
            const cover = findChild(view, "playerCover")
            verify(!cover.active)
            PlayerEnvironment.isPlayerPresented = true
            tryCompare(cover, "y", 0)
            compare(view.playerView.objectName, "PlayerView")
            verify(findChild(view.playerView, "addToPlaylistSheet").item !== null,
                   "the player holds the add-to-playlist sheet handed to it")
            mouseClick(findChild(view.playerView, "closeButton"))
            verify(!PlayerEnvironment.isPlayerPresented)
            tryCompare(cover, "active", false)
        }

        SignalSpy {
            id: coverLoads
            signalName: "loaded"
        }

        // The scene sizes the frame after making it; only a presentation may bring the player.
        function test_layingOutTheFrameBringsNoPlayer() {
            const view = createTemporaryObject(frameComponent, root, { width: 0, height: 0 })
            coverLoads.target = findChild(view, "playerCover")
            coverLoads.clear()
            view.width = 390
            view.height = 844
            waitForFrame(view)
            compare(coverLoads.count, 0)
        }

        function test_appearingRunsTheLaunchTasks() {
            showOpenAd.value = false
            createTemporaryObject(frameComponent, root)
            tryCompare(showOpenAd, "value", true)
        }

        // The player cover hides the frame; when it goes, the frame appears again and every
        // appearance runs the tasks anew.
        function test_everyAppearanceRunsTheLaunchTasks() {
            const view = createTemporaryObject(frameComponent, root)
            tryCompare(showOpenAd, "value", true)
            const cover = findChild(view, "playerCover")
            for (let round = 0; round < 2; ++round) {
                showOpenAd.value = false
                PlayerEnvironment.isPlayerPresented = true
                tryCompare(cover, "y", 0)
                compare(showOpenAd.value, false)
                mouseClick(findChild(view.playerView, "closeButton"))
                tryCompare(showOpenAd, "value", true)
            }
        }

        // Finishing the onboarding brings the frame into a window that is already active.
        function test_appearingAfterTheOnboardingRunsTheLaunchTasks() {
            hasSeenOnboarding.value = false
            const scene = createTemporaryObject(sceneComponent, root)
            tryVerify(() => scene.content !== null && scene.content.objectName === "OnboardingView")
            showOpenAd.value = false
            hasSeenOnboarding.value = true
            tryVerify(() => scene.content !== null && scene.content.objectName === "RootTabView")
            tryCompare(showOpenAd, "value", true)
        }
    }
}
