import QtQuick
import Tunevale.Library
import Tunevale.Ui

// One scene at a time on a phone-sized window: a tab's navigation stack over a library the scene
// fills, driven step by step into the state to show. A step answers true once it is done.
Window {
    id: window

    readonly property var scenes: [
        { name: "songs-all-songs", library: [fill], tab: songsTab, steps: [songsLoaded] },
        { name: "songs-sorted-by-artist-descending", library: [fill], tab: songsTab, steps: [songsLoaded, s => {
            s.screen.viewModel.sortField = "Artist"
            s.screen.viewModel.ascending = false
            return true
        }] },
        { name: "songs-search", library: [fill], tab: songsTab, steps: [songsLoaded, s => search(s, "wa")] },
        { name: "songs-file-system", library: [fill], tab: songsTab, steps: [songsLoaded, fileSystem, songsLoaded] },
        { name: "songs-file-system-many-songs", library: [fill, manyRootSongs], tab: songsTab,
            steps: [songsLoaded, fileSystem, songsLoaded] },
        { name: "songs-file-system-no-results", library: [fill], tab: songsTab,
            steps: [songsLoaded, fileSystem, songsLoaded, s => search(s, "zz")] },
        { name: "songs-empty", library: [empty], tab: songsTab, steps: [songsLoaded] },
        { name: "songs-selection", library: [fill], tab: songsTab, steps: [songsLoaded, s => {
            s.screen.actions.selectOrCancel()
            s.screen.actions.toggle(library.transfer + "/Road Trip/Morning Walk.mp3")
            s.screen.actions.toggle(library.transfer + "/Road Trip/Highway.flac")
            return true
        }] },
        { name: "songs-swipe", library: [fill], tab: songsTab, steps: [songsLoaded, s => swipe(s, "songRow_Evening Lights.mp3")] },
        { name: "songs-delete-confirmation", library: [fill], tab: songsTab, steps: [songsLoaded, s => {
            s.screen.actions.askDelete(library.transfer + "/Evening Lights.mp3")
            return true
        }] },
        { name: "songs-favorite-alert", library: [fill], tab: songsTab, steps: [songsLoaded, s => {
            s.screen.actions.favoriteOne(library.transfer + "/Evening Lights.mp3")
            return true
        }] },
        { name: "songs-bulk-delete-confirmation", library: [fill], tab: songsTab, steps: [songsLoaded, s => {
            s.screen.actions.selectOrCancel()
            s.screen.actions.toggle(library.transfer + "/Evening Lights.mp3")
            s.screen.actions.toggle(library.transfer + "/Morning Walk.mp3")
            s.screen.actions.askBulkDelete()
            return true
        }] },
        { name: "folder", library: [fill], tab: songsTab, steps: [songsLoaded, fileSystem, songsLoaded, s => openFolder(s, 1), pause(800)] },
        { name: "folder-selection", library: [fill], tab: songsTab, steps: [songsLoaded, fileSystem, songsLoaded,
            s => openFolder(s, 1), pause(800), s => {
                s.stack.currentPage.actions.selectOrCancel()
                s.stack.currentPage.actions.toggle(library.transfer + "/Live at Home/Encore.mp3")
                return true
            }] },
        { name: "folder-empty", library: [fill], tab: songsTab, steps: [songsLoaded, fileSystem, songsLoaded, s => openFolder(s, 0), pause(800)] },
        { name: "sheet-add-to-playlist", library: [fill, playlists], tab: songsTab, steps: [songsLoaded, openSheet, sheetOpened] },
        { name: "sheet-create-while-adding", library: [fill, playlists], tab: songsTab, steps: [songsLoaded, openSheet, sheetOpened, s => {
            find(window.contentItem, "createNewPlaylist").clicked()
            return true
        }] },
        { name: "sheet-no-playlists", library: [fill], tab: songsTab, steps: [songsLoaded, openSheet, sheetOpened] },
        { name: "sheet-rename", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded, s => {
            s.screen.editTarget = s.screen.viewModel.shownPlaylists.playlistAt(1)
            return true
        }, sheetOpened] },
        { name: "sheet-create", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded, s => {
            s.screen.showCreate = true
            return true
        }, sheetOpened] },
        { name: "favorites-empty", library: [empty], tab: favoritesTab, steps: [pause(800)] },
        { name: "favorites", library: [fill, favorites], tab: favoritesTab, steps: [s => s.screen.viewModel.shownSongs.count === 3] },
        { name: "favorites-swipe", library: [fill, favorites], tab: favoritesTab,
            steps: [s => s.screen.viewModel.shownSongs.count === 3, s => swipe(s, "songRow_Encore.mp3")] },
        { name: "playlists-empty", library: [empty], tab: playlistsTab, steps: [] },
        { name: "playlists", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded] },
        { name: "playlists-swipe", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded, s => swipe(s, "playlistRow_Road Trip")] },
        { name: "playlists-delete-confirmation", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded, s => {
            s.screen.viewModel.askDelete(s.screen.viewModel.shownPlaylists.playlistAt(1))
            return true
        }] },
        { name: "playlist-songs", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded, s => openPlaylist(s, 1),
            s => s.stack.currentPage.viewModel.shownSongs.count === 3] },
        { name: "playlist-songs-remove-confirmation", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded,
            s => openPlaylist(s, 1), s => s.stack.currentPage.viewModel.shownSongs.count === 3, s => {
                s.stack.currentPage.viewModel.askRemove(library.transfer + "/Morning Walk.mp3")
                return true
            }] },
        { name: "playlist-songs-empty", library: [fill, playlists], tab: playlistsTab, steps: [playlistsLoaded, s => openPlaylist(s, 0),
            pause(800)] }
    ]
    readonly property int sceneCount: scenes.length
    property string sceneName
    property int step
    property bool sceneReady

    function showScene(index) {
        loader.sourceComponent = undefined
        sceneName = scenes[index].name
        sceneReady = false
        step = 0
        scene.steps = scenes[index].steps
        for (const prepare of scenes[index].library)
            prepare()
        loader.sourceComponent = scenes[index].tab
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item)
            return find(item.contentItem, name)
        return null
    }

    function fill() {
        library.reset()
        const songs = [
            ["Morning Walk.mp3", { title: "Morning Walk", artist: "Tunevale", album: "Samples", genre: "Ambient" }, "#e9803a"],
            ["Evening Lights.mp3", { title: "Evening Lights", artist: "Tunevale", album: "Samples", genre: "Ambient" }, "#3a5fe9"],
            ["Wavelength.m4a", { title: "Wavelength", artist: "Coastal Drive", album: "Tides", genre: "Synthpop" }, "#2bb3a3"],
            ["Paper Planes.flac", { title: "Paper Planes", artist: "Mira Sol", album: "Skylines", genre: "Indie" }, ""],
            ["Live at Home/Opening.mp3", { title: "Opening", artist: "The Porch Band", album: "Live at Home", genre: "Folk" }, "#8a5a2b"],
            ["Live at Home/Encore.mp3", { title: "Encore", artist: "The Porch Band", album: "Live at Home", genre: "Folk" }, "#8a5a2b"],
            ["Live at Home/Acoustic/Unplugged.mp3", { title: "Unplugged", artist: "The Porch Band", album: "Acoustic", genre: "Folk" }, "#c9a227"],
            ["Road Trip/Highway.flac", { title: "Highway", artist: "Coastal Drive", album: "Road Trip", genre: "Rock" }, "#d6403a"],
            ["Road Trip/Morning Walk.mp3", { title: "Morning Walk (Live)", artist: "Tunevale", album: "Road Trip", genre: "Ambient" }, "#e9803a"]
        ]
        for (const song of songs)
            library.writeSong(song[0], song[1], song[2])
        library.touch("Empty/.keep")
    }

    // More songs at the top of the store than the screen holds.
    function manyRootSongs() {
        for (let i = 1; i <= 10; ++i)
            library.touch("Demo " + i + ".mp3")
    }

    function empty() {
        library.reset()
    }

    function playlists() {
        for (const name of ["Road Trip", "Evening", "focus"])
            library.exec("insert into Playlists (name) values (?)", [name])
        const ids = library.query("SELECT id AS value FROM Playlists WHERE name = ?", ["Road Trip"])
        for (const song of ["Morning Walk.mp3", "Highway.flac", "Wavelength.m4a", "Gone.mp3"])
            library.exec("insert into Songs (name,playlistsId) values (?,?)", [song, Number(ids[0])])
    }

    function favorites() {
        for (const song of ["Evening Lights.mp3", "Encore.mp3", "Gone.mp3", "Paper Planes.flac"])
            library.exec("insert into Favorite (name) values (?)", [song])
    }

    function search(s, text) {
        s.screen.searchText = text
        return true
    }

    function swipe(s, rowName) {
        const row = find(s.stack, rowName)
        if (row)
            row.offset = -row.revealWidth
        return row !== null
    }

    function fileSystem(s) {
        s.screen.viewModel.changeViewMode(1)
        return true
    }

    function songsLoaded(s) {
        return s.screen.shown && !s.screen.viewModel.isLoading
    }

    function playlistsLoaded(s) {
        return s.screen.viewModel.shownPlaylists.count === 3
    }

    function openFolder(s, index) {
        s.stack.navigate("FolderRoute", s.screen.viewModel.shownFolders[index].route)
        return true
    }

    // A step that waits: for loads that publish nothing to wait for.
    function pause(milliseconds) {
        let start = 0
        return s => {
            if (start === 0)
                start = Date.now()
            return Date.now() - start >= milliseconds
        }
    }

    function openPlaylist(s, index) {
        s.stack.navigate("PlaylistsModel", s.screen.viewModel.shownPlaylists.playlistAt(index))
        return true
    }

    function openSheet(s) {
        s.screen.actions.addOneToPlaylist(library.transfer + "/Evening Lights.mp3")
        return true
    }

    function sheetOpened(s) {
        const sheet = find(window.contentItem, "AddToPlaylistSheet")
        return sheet !== null && sheet.shown
    }

    width: 390
    height: 844
    visible: true
    color: "white"

    QtObject {
        id: scene
        property var steps: []
    }

    Loader {
        id: loader
        anchors.fill: parent
    }

    Timer {
        interval: 50
        repeat: true
        running: loader.status === Loader.Ready && !window.sceneReady
        onTriggered: {
            const state = { stack: loader.item, screen: loader.item.rootPage }
            while (window.step < scene.steps.length && scene.steps[window.step](state))
                ++window.step
            window.sceneReady = window.step === scene.steps.length
        }
    }

    Component {
        id: songsTab
        NavigationStack {
            SongsView {}
        }
    }

    Component {
        id: favoritesTab
        NavigationStack {
            FavoritesView {}
        }
    }

    Component {
        id: playlistsTab
        NavigationStack {
            PlaylistsView {}
        }
    }
}
