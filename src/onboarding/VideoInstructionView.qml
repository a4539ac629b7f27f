import QtQuick
import QtQuick.Layouts
import Tunevale.Onboarding
import Tunevale.Platform.Ui
import Tunevale.Ui

// The help video: its page in a web view when the address of the page is the app's own help page,
// or a valid http(s) URL and the network could be reached as the screen opened; else a short
// message with "Go Back". The web engine is brought in only when the page is shown. "Close" and "Go Back" ask the sheet
// that shows the screen to close through `dismiss`.
//
// Starting the web engine holds the window for a moment, the first time for seconds: the page is
// made once the screen is in place (`inPlace`) and its activity indicator has been drawn, and the
// indicator stays until the page has loaded. The page then has the keyboard, so Page Up, Page
// Down, Home and End scroll it.
NavigationStack {
    id: view

    required property bool networkAvailable
    // The screen has come in: the sheet that shows it has risen.
    property bool inPlace: true
    readonly property bool showsPage: HelpVideo.showsPage(networkAvailable)
    property bool pageLoaded
    readonly property bool awaitsPage: showsPage && inPlace && page.status === Loader.Null && !pageLoaded

    onAwaitsPageChanged: if (awaitsPage) Window.window.update()
    Component.onCompleted: if (awaitsPage) Window.window.update()

    signal dismiss()

    NavigationPage {
        objectName: "VideoInstructionView"
        title: "Video Instruction"
        inlineTitle: true
        leadingItems: [
            ToolbarButton {
                objectName: "closeButton"
                text: "Close"
                color: Theme.accent
                onClicked: view.dismiss()
            }
        ]

        Loader {
            id: page
            objectName: "webViewLoader"
            anchors.fill: parent
            focus: true
            onLoaded: (item as Item).forceActiveFocus()

            function makePage() {
                if (WebViewGraphics.prepare(Window.window))
                    setSource("WebView.qml", { "address": HelpVideo.url })
                else
                    view.pageLoaded = true
            }
        }

        // The first frame drawn with the indicator in place, then the page.
        Connections {
            target: view.Window.window
            enabled: view.awaitsPage

            function onFrameSwapped() {
                if (view.awaitsPage)
                    page.makePage()
            }
        }

        // WebEngineView.LoadSucceededStatus (2) and LoadFailedStatus (3): the engine is not imported
        // here, which would start it with this screen.
        Connections {
            target: page.item
            ignoreUnknownSignals: true

            function onLoadingChanged(info) {
                if (info.status === 2 || info.status === 3)
                    view.pageLoaded = true
            }
        }

        // The page keeps the keys it is given; Escape still closes the screen, as on every sheet.
        Shortcut {
            sequence: "Escape"
            enabled: page.item !== null && (page.item as Item).activeFocus
            onActivated: view.dismiss()
        }

        ActivityIndicator {
            objectName: "pageActivity"
            anchors.centerIn: parent
            visible: view.showsPage && !view.pageLoaded
        }

        ColumnLayout {
            objectName: "noNetwork"
            anchors.centerIn: parent
            visible: !view.showsPage
            spacing: Theme.spacingLarge

            Text {
                objectName: "noNetworkText"
                Layout.alignment: Qt.AlignHCenter
                text: "Please check network connection."
                textFormat: Text.PlainText
                font: Fonts.system(Theme.bodySize)
                color: SystemColors.secondaryLabel
            }

            ToolbarButton {
                objectName: "goBackButton"
                Layout.alignment: Qt.AlignHCenter
                text: "Go Back"
                color: Theme.accent
                onClicked: view.dismiss()
            }
        }
    }
}
