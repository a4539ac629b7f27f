import QtQuick
import QtTest
import Tunevale.Import

// The hub's local imports: the overlay covers the hub and takes its input while an import runs.
TestCase {
    name: "LocalImport"
    width: 390
    height: 700
    visible: true
    when: windowShown

    Component {
        id: hubComponent
        Item {
            property int taps: 0
            readonly property CloudHubViewModel viewModel: CloudHubViewModel {}
            anchors.fill: parent
            MouseArea {
                anchors.fill: parent
                onClicked: parent.taps += 1
            }
            LocalImport {
                anchors.fill: parent
                viewModel: parent.viewModel
            }
        }
    }

    function findChild(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findChild(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_overlayShowsWhileImportingAndSwallowsTaps() {
        const hub = createTemporaryObject(hubComponent, this)
        const overlay = findChild(hub, "importingOverlay")
        verify(!overlay.visible)
        mouseClick(hub)
        compare(hub.taps, 1)

        // A name no other test of this home leaves in the Transfer folder: one that is there ends the
        // import at once.
        hub.viewModel.importManager.importFiles(["file:///nonexistent-folder/Never Imported.mp3"])
        verify(overlay.visible)
        compare(findChild(overlay, "text").text, "Importing Songs...")
        mouseClick(hub)
        compare(hub.taps, 1)

        tryVerify(() => !overlay.visible)
        mouseClick(hub)
        compare(hub.taps, 2)
    }
}
