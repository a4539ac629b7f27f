import QtQuick
import QtQuick.Layouts
import Tunevale.Onboarding
import Tunevale.Platform.Ui
import Tunevale.Ui

// The help video: its page in a web view when the address of the page is the app's own help page,
// or a valid http(s) URL and the network could be reached as the screen opened; else a short
// message with "Go Back". The web engine is brought in only when the page is shown. "Close" and "Go Back" ask the sheet
// that shows the screen to close through `dismiss`.
NavigationStack {
    id: view

    required property bool networkAvailable
    readonly property bool showsPage: HelpVideo.showsPage(networkAvailable)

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
            objectName: "webViewLoader"
            anchors.fill: parent
            Component.onCompleted: if (view.showsPage && WebViewGraphics.prepare(Window.window))
                setSource("WebView.qml", { "address": HelpVideo.url })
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
