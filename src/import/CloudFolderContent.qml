import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale

// The content of a cloud folder screen under its banner: the error group with its one button, or
// the rows of folders and audio files with their downloads, or "No file found.". The model gives
// entries (name, isFolder, and a folder's subtitle when it has one of its own), isLoading,
// errorMessage, downloadProgressText and isAlreadyDownloaded(name).
Item {
    id: content

    required property var viewModel
    property string errorButtonTitle

    signal errorButtonClicked()
    signal folderClicked(var entry)
    signal downloadClicked(var entry)

    ColumnLayout {
        objectName: "errorGroup"
        anchors.centerIn: parent
        width: parent.width
        spacing: 12
        visible: content.viewModel.errorMessage !== null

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
            text: content.viewModel.errorMessage ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: SystemColors.secondaryLabel
        }

        Button {
            objectName: "errorButton"
            Layout.alignment: Qt.AlignHCenter
            text: content.errorButtonTitle
            font: Fonts.custom("Montserrat-SemiBold", 14)
            onClicked: content.errorButtonClicked()
        }
    }

    ListView {
        id: list
        objectName: "entryList"
        anchors.fill: parent
        clip: true
        visible: content.viewModel.errorMessage === null
                 && (content.viewModel.entries.length > 0 || content.viewModel.isLoading)
        model: content.viewModel.entries

        delegate: Item {
            id: row

            required property var modelData
            readonly property string progress: content.viewModel.downloadProgressText[modelData.name] ?? ""

            objectName: "row:" + modelData.name
            width: ListView.view.width
            implicitHeight: rowContent.implicitHeight + 12

            RowLayout {
                id: rowContent
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16

                MusicRow {
                    Layout.fillWidth: true
                    artwork: RowArtwork.asset(row.modelData.isFolder ? "Folder" : "songImage-1")
                    title: row.modelData.name
                    subtitle: row.modelData.isFolder ? (row.modelData.subtitle ?? "Folder") : row.progress
                    detail: ""
                    isPlayingIndicatorVisible: false
                }

                ToolbarButton {
                    objectName: "downloadButton"
                    // Looked up again whenever a download's progress changes.
                    visible: !row.modelData.isFolder
                             && (content.viewModel.downloadProgressText, !content.viewModel.isAlreadyDownloaded(row.modelData.name))
                    symbol: "arrow.down.circle"
                    onClicked: content.downloadClicked(row.modelData)
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: row.modelData.isFolder
                onClicked: content.folderClicked(row.modelData)
            }
        }
    }

    Text {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: content.viewModel.errorMessage === null && !list.visible
        text: "No file found."
        color: SystemColors.secondaryLabel
    }
}
