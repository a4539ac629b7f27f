import QtQuick
import QtQuick.Controls
import Tunevale.Library
import Tunevale.Ui

// A folder's content as an inset-grouped list: the "Folders" section, then the songs section
// under `songsTitle`, each only when it has rows. A library folder row opens the folder through
// `folderClicked`; a screen whose folders are of another kind gives its own `folderDelegate`.
ListView {
    id: list

    property var folders: []
    property SongListActions actions
    property string songsTitle: "Songs"
    // A row of `folders`, made with its `modelData` and `index`.
    property Component folderDelegate: libraryFolderRow

    // Whether the user has moved the list away from its top.
    property bool movedByUser: false

    signal folderClicked(var route)

    // Shows the top of the list, as when it is first shown.
    function showTop() {
        movedByUser = false
        positionViewAtBeginning()
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollIndicator.vertical: ScrollIndicator {}
    onMovementEnded: movedByUser = !atYBeginning
    // The folders may arrive after the songs were laid out, growing the header above them: a list
    // the user has not moved keeps its top in view instead of its first song.
    onOriginYChanged: if (!movedByUser) positionViewAtBeginning()

    header: Column {
        width: list.width

        ListSectionHeader {
            width: parent.width
            visible: list.folders.length > 0
            text: "Folders"
        }

        Repeater {
            model: list.folders
            delegate: list.folderDelegate
        }

        ListSectionHeader {
            width: parent.width
            visible: list.count > 0
            text: list.songsTitle
        }
    }

    Component {
        id: libraryFolderRow

        SwipeActionsRow {
            id: folderRow

            required property var modelData
            required property int index

            objectName: "folderRow_" + modelData.name
            width: list.width
            insetGrouped: true
            disclosure: true
            firstInSection: index === 0
            lastInSection: index === list.folders.length - 1
            separatorLeading: 68
            verticalPadding: 6
            onClicked: list.folderClicked(modelData.route)

            FolderRow {
                entry: folderRow.modelData
            }
        }
    }

    delegate: LibrarySongRow {
        required property int index

        width: list.width
        insetGrouped: true
        firstInSection: index === 0
        lastInSection: index === list.count - 1
        actions: list.actions
        songs: list.model
    }

    footer: Item {
        width: list.width
        height: 24
    }
}
