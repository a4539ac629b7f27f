pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Platform.Ui
import Tunevale.Ui

// The content of a cloud folder screen under its banner: the error group with its one button, or
// the rows of folders and audio files with their downloads, or "No file found.". The model gives
// entries (name, which may be null and hides the row, isFolder, and a subtitle when it has one of
// its own), isLoading, errorMessage, downloadProgressText and downloadFailureText by name and
// isAlreadyDownloaded.
Item {
    id: content

    required property var viewModel
    property var entries: viewModel.entries
    property string errorButtonTitle
    // The entry field that names a row, and the one isAlreadyDownloaded takes.
    property string rowNameRole: "name"
    property string downloadNameRole: "name"
    readonly property bool failed: viewModel.errorMessage !== null

    signal errorButtonClicked()
    signal folderClicked(var entry)
    signal downloadClicked(var entry)

    ColumnLayout {
        objectName: "errorGroup"
        anchors.centerIn: parent
        width: parent.width
        spacing: Theme.spacingMedium
        visible: content.failed

        SystemImage {
            Layout.alignment: Qt.AlignHCenter
            name: "exclamationmark.triangle"
            pointSize: 36
            color: SystemColors.orange
        }

        Text {
            objectName: "errorText"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pageMargin
            Layout.rightMargin: Theme.pageMargin
            text: content.failed ? content.viewModel.errorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: SystemColors.secondaryLabel
        }

        Button {
            objectName: "errorButton"
            Layout.alignment: Qt.AlignHCenter
            text: content.errorButtonTitle
            font: Fonts.custom("Montserrat-SemiBold", Theme.rowTitleSize)
            onClicked: content.errorButtonClicked()
        }
    }

    ListView {
        id: list
        objectName: "entryList"
        anchors.fill: parent
        clip: true
        visible: !content.failed && (content.entries.length > 0 || content.viewModel.isLoading)
        model: content.entries

        // A folder's row opens it; a song's row only holds its download button.
        delegate: Pressable {
            id: row

            required property var modelData
            readonly property string progress: content.viewModel.downloadProgressText[row.modelData.name]
                                               ?? content.viewModel.downloadFailureText[row.modelData.name] ?? ""

            objectName: "row:" + row.modelData[content.rowNameRole]
            width: ListView.view.width
            visible: row.modelData.name !== null
            implicitHeight: row.visible ? rowContent.implicitHeight + 12 : 0
            activeFocusOnTab: row.modelData.isFolder
            onClicked: if (row.modelData.isFolder) content.folderClicked(row.modelData)

            RowLayout {
                id: rowContent
                anchors.fill: parent
                anchors.leftMargin: Theme.pageMargin
                anchors.rightMargin: Theme.pageMargin

                MusicRow {
                    objectName: "entryMusicRow"
                    Layout.fillWidth: true
                    artwork: RowArtwork.asset(row.modelData.isFolder ? "Folder" : "songImage-1")
                    title: row.modelData.name ?? ""
                    subtitle: row.modelData.isFolder ? (row.modelData.subtitle ?? "Folder")
                                                     : (row.progress || (row.modelData.subtitle ?? ""))
                    detail: ""
                    isPlayingIndicatorVisible: false
                }

                ToolbarButton {
                    objectName: "downloadButton"
                    // Looked up again whenever a download's progress changes.
                    visible: !row.modelData.isFolder
                             && (content.viewModel.downloadProgressText, !content.viewModel.isAlreadyDownloaded(row.modelData[content.downloadNameRole]))
                    symbol: "arrow.down.circle"
                    onClicked: content.downloadClicked(row.modelData)
                }
            }
        }
    }

    Text {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: !content.failed && !list.visible
        text: "No file found."
        color: SystemColors.secondaryLabel
    }
}
