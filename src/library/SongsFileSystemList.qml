import QtQuick
import Tunevale.Library
import Tunevale.Platform.Ui

// The Songs tab's File System view: the songs at the top of the store under its folders, whose
// rows open folder screens on the tab's stack. Many sessions never choose it, so the Songs screen
// makes it when it is first chosen.
Rectangle {
    id: view

    required property SongsView screen
    // What the list keeps clear at its bottom.
    property real bottomMargin

    color: SystemColors.systemGroupedBackground

    FolderContentList {
        id: list
        objectName: "fileSystemList"
        anchors.fill: parent
        bottomMargin: view.bottomMargin
        model: view.screen.viewModel.shownRootSongs
        folders: view.screen.viewModel.shownFolders
        actions: view.screen.actions
        onFolderClicked: route => view.screen.navigationStack.navigate("FolderRoute", route)
    }

    Connections {
        target: view.screen
        function onFileSystemTopAsked() { list.showTop() }
    }
}
