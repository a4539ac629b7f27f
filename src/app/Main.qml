import QtQuick
import Tunevale.Ads
import Tunevale.Import
import Tunevale.Platform.Ads
import Tunevale.Ui

// Placed on the screen and shown by the app.
Window {
    id: window
    title: "Tunevale"
    color: "white"

    // The consent form and a full-screen ad take the keyboard too while they show.
    SceneContent {
        anchors.fill: parent
        enabled: !ConsentInformation.formVisible && FullScreenAdPresenter.presentedAd === null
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

    // Asked once: made when it asks.
    OnDemandLoader {
        needed: TrackingManager.promptVisible
        sourceComponent: TrackingPromptLayer {}
    }
}
