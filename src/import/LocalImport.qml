import QtQuick
import QtQuick.Dialogs
import Tunevale

// The hub's Files and music-library imports: the audio file picker, the music-library action
// with its picker sheet, and the "Importing Songs..." overlay that covers the hub while an import
// runs. The hub sets what follows a finished import through `importManager.setOnFinished`.
Item {
    id: localImport

    readonly property alias importManager: manager

    function importFromFiles() { filePicker.open() }
    function importFromMusicLibrary() { access.open() }

    LocalImportManager {
        id: manager
    }

    MusicLibraryAccess {
        id: access
    }

    FileDialog {
        id: filePicker
        objectName: "audioFilePicker"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Audio files (*.mp3 *.m4a *.aac *.wav *.flac *.aiff *.aif *.caf *.ac3 *.au *.w64 *.ogg *.opus *.wma)", "All files (*)"]
        onAccepted: manager.importFiles(selectedFiles)
    }

    MusicLibraryPicker {
        objectName: "musicLibraryPicker"
        isPresented: access.showMusicPicker
        onDismissed: access.showMusicPicker = false
        onPick: items => manager.importPickedItems(items)
    }

    LoadingOverlay {
        objectName: "importingOverlay"
        visible: manager.isImporting
        text: "Importing Songs..."
    }
}
