import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Ui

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

        CloudFolderContent {
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewModel: screen.viewModel
            downloadNameRole: "destinationName"
            errorButtonTitle: screen.viewModel.errorButtonTitle
            onErrorButtonClicked: screen.viewModel.retryOrConnect()
            onFolderClicked: entry => screen.openFolder(entry.pathLower, entry.name)
            onDownloadClicked: entry => screen.viewModel.download(entry.name)
        }
    }

    LoadingOverlay {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: screen.viewModel.isLoading
        text: screen.viewModel.isWaitingForAuth ? "Connecting to Dropbox..." : "Loading files..."
    }
}
