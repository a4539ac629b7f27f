import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale

// One Google Drive folder: its sub-folders and audio files with their downloads. A folder row asks
// for the folder's screen through `openFolder`, which the Import stack turns into its CloudRoute.
NavigationPage {
    id: screen

    required property string folderId
    property GoogleDriveFolderViewModel viewModel: GoogleDriveFolderViewModel {
        folderId: screen.folderId
    }

    signal openFolder(string folderId, string title)

    objectName: "GoogleDriveFolderView"
    inlineTitle: true
    onAppeared: viewModel.load()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BannerAdContainer {
            adUnitID: AdUnitIDs.banner
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "fileList"
                anchors.fill: parent
                clip: true
                visible: screen.viewModel.files.length > 0 || screen.viewModel.isLoading
                model: screen.viewModel.files

                delegate: Item {
                    id: row

                    required property var modelData
                    readonly property var progress: screen.viewModel.downloadProgressText[modelData.name]

                    objectName: "row:" + modelData.id
                    width: ListView.view.width
                    // A file without a name shows nothing.
                    visible: modelData.name !== null
                    implicitHeight: visible ? content.implicitHeight + 12 : 0

                    RowLayout {
                        id: content
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16

                        MusicRow {
                            Layout.fillWidth: true
                            artwork: RowArtwork.asset(row.modelData.isFolder ? "Folder" : "songImage-1")
                            title: row.modelData.name ?? ""
                            subtitle: row.modelData.isFolder ? "Folder" : (row.progress ?? row.modelData.subtitle)
                            detail: ""
                            isPlayingIndicatorVisible: false
                        }

                        ToolbarButton {
                            objectName: "downloadButton"
                            // Looked up again whenever a download's progress changes.
                            visible: !row.modelData.isFolder
                                     && (screen.viewModel.downloadProgressText, !screen.viewModel.isAlreadyDownloaded(row.modelData.destinationName))
                            symbol: "arrow.down.circle"
                            onClicked: screen.viewModel.download(row.modelData.id)
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: row.modelData.isFolder
                        onClicked: screen.openFolder(row.modelData.id, row.modelData.name)
                    }
                }
            }

            Text {
                objectName: "emptyText"
                anchors.centerIn: parent
                visible: !list.visible
                text: "No file found."
                color: SystemColors.secondaryLabel
            }
        }
    }

    LoadingOverlay {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: screen.viewModel.isLoading
        text: "Loading"
    }
}
