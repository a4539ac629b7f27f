import QtQuick
import QtTest
import Tunevale.Import

// What the transfer screen binds to: the published fields, with null for none.
TestCase {
    name: "TransferViewModel"

    Component {
        id: modelComponent
        TransferViewModel {}
    }

    function test_publishedFieldsStartEmptyAndOptionalsTakeNull() {
        const model = createTemporaryObject(modelComponent, this)
        compare(model.isServerRunning, false)
        compare(model.serverLink, "")
        compare(model.folders.length, 0)
        compare(model.serverStartError, null)
        compare(model.currentFolder, null)

        model.currentFolder = "Rock"
        compare(model.currentFolder, "Rock")
        model.currentFolder = null
        compare(model.currentFolder, null)
    }
}
