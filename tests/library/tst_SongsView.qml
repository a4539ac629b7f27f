import QtQuick
import QtTest
import Tunevale.Library
import Tunevale.Playback
import Tunevale.Ui

// The Songs and folder screens as a user drives them, on a library written for each test.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: tabComponent

        NavigationStack {
            anchors.fill: parent

            SongsView {}
        }
    }

    Component {
        id: barOverDarkRows

        Rectangle {
            property alias bar: bar
            anchors.fill: parent
            color: "black"

            SelectionActionBar {
                id: bar
                anchors.bottom: parent.bottom
                width: parent.width
                count: 1
            }
        }
    }

    ScreenTestCase {
        name: "SongsView"
        root: root
        tabComponent: tabComponent

        SignalSpy {
            id: appearances
            signalName: "appeared"
        }

        function row(title) {
            return item("songRow_" + title)
        }

        function rowsShown(list) {
            const titles = []
            for (let i = 0; i < list.count; ++i)
                titles.push(list.itemAtIndex(i).songTitle)
            return titles
        }

        function init() {
            library.reset()
            PlayerEnvironment.isPlayerPresented = false
        }

        function showLoaded() {
            show()
            tryVerify(() => !screen.viewModel.isLoading)
            // The rows of a load are inserted into the list, which lays them out for its next frame.
            waitForFrame(tab)
        }

        function test_aTapPlaysTheFilteredSortedListFromTheTappedSong() {
            library.writeSong("a.mp3", { title: "Delta" })
            library.writeSong("b.mp3", { title: "Alpha" })
            library.writeSong("Live/c.mp3", { title: "Charlie" })
            library.writeSong("d.mp3", { title: "Bravo" })
            library.writeSong("x.mp3", { title: "Xray" })
            showLoaded()
            mouseClick(item("segment_Title"))
            mouseClick(item("sortDirectionButton"))
            mouseClick(item("searchInput"))
            typeText("r")
            const list = item("allSongsList")
            tryVerify(() => rowsShown(list).join() === "x.mp3,c.mp3,d.mp3")

            mouseClick(list.itemAtIndex(2))
            compare(PlayerEnvironment.playlistTitle, "Songs")
            compare(PlayerEnvironment.queue.map(s => s.songTitle), ["x.mp3", "c.mp3", "d.mp3"])
            compare(PlayerEnvironment.currentSong.songTitle, "d.mp3")
        }

        function test_selectionMarksSameNamedFilesTogetherAndDrivesTheBarAndTheFlag() {
            library.touch("a.mp3")
            library.touch("Live/a.mp3")
            library.touch("b.mp3")
            showLoaded()
            const presented = PlayerEnvironment.currentSong
            mouseClick(item("selectButton"))
            compare(item("selectButton").text, "Cancel")
            const bar = item("selectionActionBar")
            verify(!bar.visible, "selection mode alone shows no bar")
            verify(!screen.selectionBarVisible)

            const list = item("allSongsList")
            mouseClick(list.itemAtIndex(1))
            for (const index of [0, 1])
                compare(item("selectionMark", list.itemAtIndex(index)).name, "checkmark.circle.fill")
            compare(item("selectionMark", list.itemAtIndex(2)).name, "circle")
            verify(bar.visible)
            compare(item("selectedCount", bar).text, "1 selected")
            verify(screen.selectionBarVisible)
            compare(PlayerEnvironment.currentSong, presented, "a tap while selecting never plays")

            mouseClick(item("selectButton"))
            verify(!bar.visible)
            verify(!screen.selectionBarVisible)
            compare(screen.actions.selectionCount, 0)
        }

        function test_aFullSwipeAsksToDeleteAndOnlyYesDeletes() {
            library.touch("a.mp3")
            library.touch("b.mp3")
            showLoaded()
            fullSwipe(row("b.mp3"))
            const alert = item("deleteAlert", screen)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Delete!")
            compare(alert.message, "Do you want to delete b.mp3?")
            mouseClick(alertButton("deleteAlert", "No"))
            tryCompare(alert, "visible", false)
            verify(library.exists("b.mp3"))

            fullSwipe(row("b.mp3"))
            tryCompare(alert, "opened", true)
            mouseClick(alertButton("deleteAlert", "Yes"))
            // The delete runs off the main thread.
            tryVerify(() => !library.exists("b.mp3"))
            tryCompare(item("allSongsList"), "count", 1)
        }

        function test_bulkFavouriteReportsAndEndsSelection() {
            library.touch("a.mp3")
            library.touch("b.mp3")
            library.exec("insert into Favorite (name) values (?)", ["a.mp3"])
            showLoaded()
            mouseClick(item("selectButton"))
            mouseClick(row("a.mp3"))
            mouseClick(row("b.mp3"))
            mouseClick(item("barButton_Favorite"))
            const alert = item("infoAlert", screen)
            tryCompare(alert, "opened", true)
            compare(alert.title, "Added")
            compare(alert.message, "All selected songs added to Favorite list.")
            verify(!screen.actions.isSelecting)
            mouseClick(alertButton("infoAlert", "OK"))
            tryCompare(alert, "visible", false)
            compare(library.query("SELECT name AS value FROM Favorite"), ["a.mp3", "b.mp3"])
        }

        function test_selectedSongsGoIntoANewPlaylistThroughTheSheet() {
            library.touch("a.mp3")
            library.touch("b.mp3")
            library.touch("c.mp3")
            showLoaded()
            mouseClick(item("selectButton"))
            mouseClick(row("a.mp3"))
            mouseClick(row("c.mp3"))
            mouseClick(item("barButton_Playlist"))
            const sheet = tryFind("AddToPlaylistSheet")
            compare(sheet.title, "Add to Playlist")
            verify(item("playlistList", sheet).visible)

            mouseClick(item("createNewPlaylist", sheet))
            verify(item("playlistForm", sheet).visible)
            mouseClick(item("playlistName", sheet))
            typeText("  Mix ")
            compare(item("formSave", sheet).text, "Save")
            mouseClick(item("formSave", sheet))
            const mix = tryFind("playlistRow_Mix", sheet)
            compare(mix.contentItem.subtitle, "0 Songs")

            mouseClick(mix)
            tryVerify(() => !sheet.visible)
            compare(library.query("SELECT name AS value FROM Songs"), ["a.mp3", "c.mp3"])
            verify(screen.actions.isSelecting, "adding to a playlist keeps the selection")
            compare(screen.actions.selectionCount, 2)
        }

        function test_foldersOpenAtAnyDepthWithTheirOwnToolbarAndGoingBackReloads() {
            library.touch("Live/a.mp3")
            library.touch("Live/b.mp3")
            library.touch("Live/Deep/c.mp3")
            library.touch("root.mp3")
            showLoaded()
            mouseClick(item("segment_File System"))
            verify(!item("sortPicker").visible)
            verify(!item("selectButton").visible)
            const live = tryFind("folderRow_Live")
            compare(item("folderSubtitle", live).text, "2 songs · 1 folder")

            mouseClick(live)
            tryVerify(() => tab.currentPage.objectName === "FolderSongsView" && tab.currentPage.shown)
            const folder = tab.currentPage
            compare(folder.title, "Live")
            verify(folder.inlineTitle)
            tryCompare(folder.viewModel.shownSongs, "count", 2)
            verify(item("playAllButton").visible)

            mouseClick(tryFind("selectButton", folder))
            verify(!item("playAllButton").visible, "no play-all while selecting")
            mouseClick(tryFind("songRow_b.mp3"))
            verify(screen.selectionBarVisible, "the folder screen's bar reaches the tab frame's flag")

            mouseClick(tryFind("folderRow_Deep"))
            tryVerify(() => tab.currentPage !== folder && tab.currentPage.shown)
            verify(!screen.selectionBarVisible, "a folder screen that disappears clears the flag")
            compare(tab.currentPage.title, "Deep")
            tryCompare(tab.currentPage.viewModel.shownSongs, "count", 1)
            mouseClick(item("playAllButton"))
            compare(PlayerEnvironment.playlistTitle, "Deep")
            compare(PlayerEnvironment.currentSong.songTitle, "c.mp3")

            library.touch("Live/new.mp3")
            mouseClick(item("backButton"))
            tryVerify(() => tab.currentPage === folder && folder.shown)
            tryCompare(folder.viewModel.shownSongs, "count", 3)
            compare(folder.actions.selectionCount, 1, "the selection survives a sub-folder")
        }

        // With more root songs than the screen holds, the folders above them still open in view,
        // every time the view is chosen, also after the user left it scrolled down.
        function test_fileSystemOpensAtItsFolders() {
            for (const folder of ["Chill", "Live", "Road Trip"])
                library.touch(folder + "/a.mp3")
            for (let i = 0; i < 14; ++i)
                library.touch("Song " + i + ".mp3")
            showLoaded()
            let list = null
            for (let round = 0; round < 2; ++round) {
                clickDrawn(item("segment_File System"))
                if (list === null)
                    list = item("fileSystemList")
                compare(item("fileSystemList"), list, "the list is kept")
                const chill = tryFind("folderRow_Chill")
                tryVerify(() => !screen.viewModel.isLoading && list.count === 14)
                waitForFrame(list)
                verify(drawnInside(chill, list), "the first folder is in view")
                compare(list.contentY, list.originY, "the list stands at its top")
                mouseDrag(list, list.width / 2, list.height - 20, 0, -400)
                tryVerify(() => !list.moving && !drawnInside(chill, list))
                clickDrawn(item("segment_All Songs"))
                tryVerify(() => !list.visible)
            }
            clickDrawn(item("segment_File System"))
            clickDrawn(tryFind("folderRow_Chill"))
            tryVerify(() => tab.currentPage.objectName === "FolderSongsView" && tab.currentPage.shown)
            compare(tab.currentPage.title, "Chill")
        }

        // The rows beneath the selection bar do not show through it.
        function test_theSelectionBarHidesTheRowsBeneathIt() {
            const bar = createTemporaryObject(barOverDarkRows, root).bar
            waitForFrame(bar)
            const spot = bar.mapToItem(null, 8, 4)
            const image = grabImage(root.Window.contentItem)
            fuzzyCompare(image.red(spot.x, spot.y), Math.round(bar.color.r * 255), 1)
        }

        function test_aSheetClosingIsNoAppearanceButShowingTheTabAgainIs() {
            library.touch("a.mp3")
            showLoaded()
            const list = item("allSongsList")
            mouseDrag(row("a.mp3"), 380, 30, -120, 0)
            mouseClick(item("swipeAction_Playlist"))
            const sheet = tryFind("AddToPlaylistSheet")
            appearances.target = screen
            appearances.clear()
            library.touch("b.mp3")
            clickDrawn(item("sheetCancel", sheet))
            tryVerify(() => !sheet.visible)
            compare(appearances.count, 0, "closing the sheet is no appearance")
            compare(list.count, 1)

            tab.visible = false
            tab.visible = true
            compare(appearances.count, 1)
            tryCompare(list, "count", 2)
        }
    }
}
