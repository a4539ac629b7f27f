import Tunevale.Ui

// The Favorite tab: the favourites at the root of the tab's own navigation stack.
NavigationStack {
    FavoritesView {}
}
