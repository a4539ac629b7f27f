import QtQuick
import QtTest
import Tunevale.Import
import Tunevale.Platform.Audio
import Tunevale.Ui

// The app's own settings page for the music library: one switch, drawn as the app draws its
// switches, that changes the answer; a restricted library leaves it off and untouchable.
Item {
    id: root
    width: 390
    height: 844

    MediaLibraryAuthorizationLayer {
        anchors.fill: parent
    }

    TestCase {
        name: "MediaLibrarySettings"
        when: windowShown

        function cleanup() {
            const sheet = findChild(root, "mediaLibrarySettings")
            if (sheet.isPresented)
                sheet.dismiss()
            tryCompare(sheet, "visible", false)
            MediaLibraryAuthorization.status = 3
        }

        function openSwitch() {
            MediaLibraryAuthorization.openSettings()
            let found = null
            tryVerify(() => (found = findChild(root, "musicLibraryAccess")) !== null && found.visible && found.width > 0)
            tryCompare(findChild(root, "mediaLibrarySettings"), "opened", true)
            return found
        }

        function test_theSwitchIsTheAppsOwnAndChangesTheAnswer() {
            MediaLibraryAuthorization.status = 3
            const access = openSwitch()
            const track = findChild(access, "switchTrack")
            verify(track, "the app's switch")
            compare(access.text, "Music Library")
            verify(access.checked)
            tryCompare(track, "color", Theme.accent)

            mouseClick(track)
            compare(MediaLibraryAuthorization.status, 1)
            verify(!access.checked)
            mouseClick(track)
            compare(MediaLibraryAuthorization.status, 3)
            verify(access.checked)
        }

        function test_aRestrictedLibraryLeavesTheSwitchOffAndUntouchable() {
            MediaLibraryAuthorization.status = 2
            const access = openSwitch()
            verify(!access.checked)
            verify(!access.enabled)
            compare(access.opacity, 0.5)
            mouseClick(findChild(access, "switchTrack"))
            compare(MediaLibraryAuthorization.status, 2)
        }
    }
}
