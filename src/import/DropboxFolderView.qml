import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale

// One Dropbox folder: its sub-folders and audio files with their downloads, the sign-in wait and
// the error group. A folder row asks for the folder's screen through `openFolder`, which the
// Import stack turns into its CloudRoute.
NavigationPage {
    id: screen

    required property string path
    property DropboxFolderViewModel viewModel: DropboxFolderViewModel {
        path: screen.path
    }
    property InterstitialAdLoader ads: InterstitialAdLoader {}

    signal openFolder(string path, string title)

    objectName: "DropboxFolderView"
    inlineTitle: true
    onAppeared: {
        ads.loadInterstitial()
        viewModel.load()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BannerAdContainer {
            adUnitID: AdUnitIDs.banner
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "errorGroup"
                anchors.centerIn: parent
                width: parent.width
                spacing: 12
                visible: screen.viewModel.errorMessage !== null

                SystemImage {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    pointSize: 36
                    color: SystemColors.orange
                }

                Text {
                    objectName: "errorText"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: screen.viewModel.errorMessage ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: SystemColors.secondaryLabel
                }

                Button {
                    objectName: "errorButton"
                    Layout.alignment: Qt.AlignHCenter
                    // Read when the group shows: whether an account is signed in then.
                    text: screen.viewModel.errorMessage !== null ? screen.viewModel.errorButtonTitle() : ""
                    font: Fonts.custom("Montserrat-SemiBold", 14)
                    onClicked: screen.viewModel.retryOrConnect()
                }
            }

            ListView {
                id: list
                objectName: "entryList"
                anchors.fill: parent
                clip: true
                visible: screen.viewModel.errorMessage === null
                         && (screen.viewModel.entries.length > 0 || screen.viewModel.isLoading)
                model: screen.viewModel.entries

                delegate: Item {
                    id: row

                    required property var modelData
                    readonly property string progress: screen.viewModel.downloadProgressText[modelData.name] ?? ""

                    objectName: "row:" + modelData.name
                    width: ListView.view.width
                    implicitHeight: content.implicitHeight + 12

                    RowLayout {
                        id: content
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16

                        MusicRow {
                            Layout.fillWidth: true
                            artwork: RowArtwork.asset(row.modelData.isFolder ? "Folder" : "songImage-1")
                            title: row.modelData.name
                            subtitle: row.modelData.isFolder ? "Folder" : row.progress
                            detail: ""
                            isPlayingIndicatorVisible: false
                        }

                        ToolbarButton {
                            objectName: "downloadButton"
                            // Looked up again whenever a download's progress changes.
                            visible: !row.modelData.isFolder
                                     && (screen.viewModel.downloadProgressText, !screen.viewModel.isAlreadyDownloaded(row.modelData.name))
                            symbol: "arrow.down.circle"
                            onClicked: screen.viewModel.download(row.modelData.name)
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: row.modelData.isFolder
                        onClicked: screen.openFolder(row.modelData.pathLower, row.modelData.name)
                    }
                }
            }

            Text {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: screen.viewModel.errorMessage === null && !list.visible
                text: "No file found."
                color: SystemColors.secondaryLabel
            }
        }
    }

    LoadingOverlay {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: screen.viewModel.isLoading
        text: screen.viewModel.isWaitingForAuth ? "Connecting to Dropbox..." : "Loading files..."
    }
}
