import QtQuick
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Platform.Ads
import Tunevale.Ui

Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Tunevale"
    color: "white"

    SceneContent {
        anchors.fill: parent
    }

    MediaLibraryAuthorizationLayer {
        anchors.fill: parent
    }

    // The consent form and the full-screen ads are made when first shown.
    OnDemandLoader {
        anchors.fill: parent
        needed: ConsentInformation.formVisible
        sourceComponent: ConsentFormLayer {}
    }

    OnDemandLoader {
        anchors.fill: parent
        needed: FullScreenAdPresenter.presentedAd !== null
        sourceComponent: FullScreenAdLayer {}
    }

    TrackingPromptLayer {}
}
