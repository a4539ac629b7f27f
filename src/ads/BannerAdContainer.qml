import QtQuick
import QtQuick.Layouts

// The banner slot at the top of a screen's column: 50 points high, as wide as the column, the
// banner centred in it. It stays in place, empty, when no ad fills it.
Item {
    id: container

    required property string adUnitID

    Layout.fillWidth: true
    implicitWidth: 320
    implicitHeight: 50

    BannerAdView {
        objectName: "bannerAdView"
        anchors.centerIn: parent
        adUnitID: container.adUnitID
    }
}
