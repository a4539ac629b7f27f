import Tunevale.Ui

// The Playlists tab: the playlists at the root of the tab's own navigation stack.
NavigationStack {
    PlaylistsView {}
}
