import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Ui

// One Google Drive folder: its sub-folders and audio files with their downloads. A folder row asks
// for the folder's screen through `openFolder`, which the Import stack turns into its CloudRoute.
NavigationPage {
    id: screen

    required property string folderId
    property GoogleDriveFolderViewModel viewModel: GoogleDriveFolderViewModel {
        folderId: screen.folderId
        onSignInRequested: screen.signInRequested()
    }

    signal openFolder(string folderId, string title)
    // Signed out, the error group's button asks for the Google sign-in; the screen lists itself
    // again once it ends.
    signal signInRequested()

    objectName: "GoogleDriveFolderView"
    inlineTitle: true
    onAppeared: viewModel.load()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BannerAdContainer {
            adUnitID: AdUnitIDs.banner
        }

        CloudFolderContent {
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewModel: screen.viewModel
            entries: screen.viewModel.files
            rowNameRole: "id"
            downloadNameRole: "destinationName"
            errorButtonTitle: screen.viewModel.errorButtonTitle
            onErrorButtonClicked: screen.viewModel.retryOrSignIn()
            onFolderClicked: entry => screen.openFolder(entry.id, entry.name)
            onDownloadClicked: entry => screen.viewModel.download(entry.id)
        }
    }

    LoadingOverlay {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: screen.viewModel.isLoading
        text: "Loading"
    }
}
