import QtQuick
import QtQuick.Dialogs
import Tunevale.Import
import Tunevale.Ui

// The hub's Files and music-library imports: the audio file picker, the music-library picker
// sheet, and the "Importing Songs..." overlay that covers the hub and takes its input while an
// import runs. What starts them and what follows a finished import is the hub's.
Item {
    id: localImport

    required property CloudHubViewModel viewModel

    FileDialog {
        objectName: "audioFilePicker"
        fileMode: FileDialog.OpenFiles
        currentFolder: localImport.viewModel.fileImporterFolder
        nameFilters: ["Audio files (*.mp3 *.m4a *.aac *.wav *.flac *.aiff *.aif *.caf *.ac3 *.au *.w64 *.ogg *.opus *.wma)", "All files (*)"]
        visible: localImport.viewModel.showFileImporter
        onAccepted: {
            localImport.viewModel.showFileImporter = false
            localImport.viewModel.importManager.importFiles(selectedFiles)
        }
        onRejected: localImport.viewModel.showFileImporter = false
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
