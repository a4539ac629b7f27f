import QtQuick
import QtWebEngine

// A web page in Qt WebEngine: `address` is loaded when the view is made and again only when it
// changes to another address, so a resize or any other update keeps the page (and a video) going.
WebEngineView {
    id: view

    required property url address
    property url loadedAddress

    function loadAddress() {
        if (String(address) === String(loadedAddress))
            return
        loadedAddress = address
        url = address
    }

    objectName: "webView"
    Component.onCompleted: loadAddress()
    onAddressChanged: loadAddress()
}
