import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Ui

// One OneDrive folder: its sub-folders with their child counts and its audio files with their
// downloads, or the error with Retry. A folder row asks for the folder's screen through
// `openFolder`, which the Import stack turns into its CloudRoute.
NavigationPage {
    id: screen

    required property string itemId
    property OneDriveFolderViewModel viewModel: OneDriveFolderViewModel {
        itemId: screen.itemId
    }
    property InterstitialAdLoader ads: InterstitialAdLoader {}

    signal openFolder(string itemId, string title)

    objectName: "OneDriveFolderView"
    inlineTitle: true
    onAppeared: {
        ads.loadInterstitial()
        viewModel.startLoad()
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
            errorButtonTitle: "Retry"
            onErrorButtonClicked: screen.viewModel.startLoad()
            onFolderClicked: entry => screen.openFolder(entry.id, entry.name)
            onDownloadClicked: entry => screen.viewModel.download(entry.id)
        }
    }

    LoadingOverlay {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: screen.viewModel.isLoading
        text: "Loading files..."
    }
}
