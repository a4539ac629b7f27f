import QtQuick
import QtTest
import Tunevale.Ui

// Pages appear and disappear with what the user sees: pushes, pops and the stack's own
// visibility (a tab switch), never with a sheet or alert over them.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: stackComponent

        NavigationStack {
            anchors.fill: parent

            property alias sheet: sheet
            property alias alert: alert

            NavigationPage {
                id: rootPage
                objectName: "rootPage"
                title: "Songs"
                property int appearances
                property int disappearances
                destinations: ({ "Folder": folderPage })
                onAppeared: ++appearances
                onDisappeared: ++disappearances

                SheetContainer {
                    id: sheet
                    sourceComponent: Item {}
                }

                AlertDialog {
                    id: alert
                    title: "Alert!"
                }

                Component {
                    id: folderPage

                    NavigationPage {
                        required property var navigationValue
                        title: navigationValue
                        inlineTitle: true
                        property int appearances
                        onAppeared: ++appearances
                    }
                }
            }
        }
    }

    TestCase {
        name: "NavigationStack"
        when: windowShown

        function test_appearFollowsPushPopAndVisibilityOnly() {
            const stack = createTemporaryObject(stackComponent, root)
            const page = stack.rootPage
            tryCompare(page, "appearances", 1)

            stack.sheet.open()
            tryCompare(stack.sheet, "opened", true)
            stack.sheet.dismiss()
            tryCompare(stack.sheet, "visible", false)
            stack.alert.isPresented = true
            tryCompare(stack.alert, "opened", true)
            stack.alert.isPresented = false
            tryCompare(stack.alert, "visible", false)
            compare(page.appearances, 1, "a sheet or alert closing is no appearance")
            compare(page.disappearances, 0)

            const folder = stack.navigate("Folder", "Live")
            verify(folder)
            compare(folder.title, "Live")
            tryCompare(page, "disappearances", 1)
            tryCompare(folder, "appearances", 1)
            tryCompare(stack.currentPage, "inlineTitle", true)

            mouseClick(findChild(stack, "backButton"))
            tryCompare(page, "appearances", 2)

            stack.visible = false
            compare(page.disappearances, 2)
            stack.visible = true
            compare(page.appearances, 3)
        }

        function test_navigateWithoutDestinationPushesNothing() {
            const stack = createTemporaryObject(stackComponent, root)
            compare(stack.navigate("Playlist", 1), null)
            compare(stack.depth, 1)
        }
    }
}
