import QtQuick
import Tunevale.Platform.Ads
import Tunevale.Platform.Ui

// The ads SDK's 320 × 50 banner for one ad unit: one plain request when it is made, and its root
// view controller kept on the top-most screen whenever the presented screens change.
BannerView {
    id: banner

    width: 320
    height: 50

    function attachToTopMostScreen() {
        rootViewController = PresentationStack.topMostViewController()
    }

    Component.onCompleted: {
        attachToTopMostScreen()
        load()
    }

    Connections {
        target: PresentationStack
        function onChanged() { banner.attachToTopMostScreen() }
    }
}
