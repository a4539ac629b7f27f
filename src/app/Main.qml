import QtQuick
import QtQuick.Window
import Tunevale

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

    ConsentFormLayer {
        anchors.fill: parent
    }

    FullScreenAdLayer {
        anchors.fill: parent
    }

    TrackingPromptLayer {}
}
