pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import Tunevale.Import
import Tunevale.Platform.Ui
import Tunevale.Ui

// The hub's Files and music-library imports: the audio file picker, the music-library picker
// sheet, and the "Importing Songs..." overlay that covers the hub and takes its input while an
// import runs. What starts them and what follows a finished import is the hub's.
Item {
    id: localImport

    required property CloudHubViewModel viewModel

    // The picker, made for each pick: the desktop's own chooser over the app's window, which picks
    // several files at once; where the desktop offers none (asked at each pick: the portal answers
    // only after the app has started), Qt Quick's own dialog in a window of its own, large enough
    // to read.
    Instantiator {
        active: localImport.viewModel.showFileImporter

        delegate: FileDialog {
            id: picker
            objectName: "audioFilePicker"
            title: "Import from Files"
            parentWindow: DesktopFileChooser.isAvailable() ? localImport.Window.window : pickerWindow
            fileMode: FileDialog.OpenFiles
            currentFolder: localImport.viewModel.fileImporterFolder
            nameFilters: localImport.viewModel.fileImporterNameFilters
            Component.onCompleted: open()
            onAccepted: {
                localImport.viewModel.showFileImporter = false
                localImport.viewModel.importManager.importFiles(DesktopFileChooser.pickedFiles(picker))
            }
            onRejected: localImport.viewModel.showFileImporter = false
        }
    }

    Window {
        id: pickerWindow
        objectName: "audioFilePickerWindow"
        title: "Import from Files"
        width: 760
        height: 560
        minimumWidth: 520
        minimumHeight: 400
        transientParent: localImport.Window.window
        modality: Qt.WindowModal
        visible: localImport.viewModel.showFileImporter && !DesktopFileChooser.isAvailable()
        onClosing: localImport.viewModel.showFileImporter = false
    }

    MusicLibraryPicker {
        objectName: "musicLibraryPicker"
        isPresented: localImport.viewModel.musicLibrary.showMusicPicker
        onDismissed: localImport.viewModel.musicLibrary.showMusicPicker = false
        onPick: items => localImport.viewModel.importManager.importPickedItems(items)
    }

    LoadingOverlay {
        objectName: "importingOverlay"
        visible: localImport.viewModel.importManager.isImporting
        text: "Importing Songs..."
    }
}
