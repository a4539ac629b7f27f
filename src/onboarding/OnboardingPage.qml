pragma Singleton
import QtQuick
import Tunevale.Ui

// The onboarding's pages. A page is `systemIcon` (the symbol drawn as its icon), `title`,
// `subtitle` (may hold line breaks) and `accentColor` (the tint of its rings, particles, glow and
// icon); pages have no identity beyond their index in `all`.
QtObject {
    readonly property var all: [
        {
            systemIcon: "music.note",
            title: "Welcome to Tunevale",
            subtitle: "Your complete offline music player.\nNo internet required — just pure music.",
            accentColor: Theme.accent
        },
        {
            systemIcon: "icloud.and.arrow.down.fill",
            title: "Import From Anywhere",
            subtitle: "Bring your tracks via WiFi Transfer,\nDropbox, Google Drive or OneDrive.",
            accentColor: Theme.accentLight
        },
        {
            systemIcon: "list.star",
            title: "Organize Your Library",
            subtitle: "Create playlists, mark favorites and\nsort your entire collection your way.",
            accentColor: Theme.accent
        },
        {
            systemIcon: "play.circle.fill",
            title: "You're All Set!",
            subtitle: "Tap any song and lose yourself in music.\nYour stage is ready.",
            accentColor: Theme.accentLight
        }
    ]
}
