import QtQuick
import QtTest
import Tunevale.Ui

Item {
    id: root
    width: 390
    height: 600

    MouseArea {
        id: screenBeneath
        anchors.fill: parent
        property int taps: 0
        onClicked: taps += 1
    }

    Component {
        id: overlayComponent
        LoadingOverlay { text: "Downloading 2 of 5…" }
    }

    TestCase {
        name: "LoadingOverlay"
        when: windowShown

        function test_dimsTheWholeScreenWithACentredCard() {
            const overlay = createTemporaryObject(overlayComponent, root)
            const backdrop = findChild(overlay, "backdrop")
            compare(backdrop.width, root.width)
            compare(backdrop.height, root.height)
            verify(Qt.colorEqual(backdrop.color, Qt.rgba(0, 0, 0, 0.35)))

            const card = findChild(overlay, "card")
            const text = findChild(overlay, "text")
            compare(text.text, "Downloading 2 of 5…")
            compare(text.color, Qt.color("white"))
            compare(text.font.pixelSize, 13)
            compare(card.radius, 12)
            verify(Qt.colorEqual(card.color, Qt.rgba(0, 0, 0, 0.75)))
            fuzzyCompare(card.x + card.width / 2, root.width / 2, 0.5)
            fuzzyCompare(card.y + card.height / 2, root.height / 2, 0.5)
            // 24 of padding around the spinner, 12 of spacing and the text.
            verify(card.width >= text.implicitWidth + 48)
            verify(card.height >= text.implicitHeight + 12 + 20 + 48)
        }

        function test_screenBeneathTakesNoTaps() {
            const overlay = createTemporaryObject(overlayComponent, root)
            waitForRendering(overlay)
            screenBeneath.taps = 0
            mouseClick(root, 10, 10)
            mouseClick(root, root.width / 2, root.height / 2)
            compare(screenBeneath.taps, 0)
            overlay.destroy()
            wait(0)
            mouseClick(root, 10, 10)
            compare(screenBeneath.taps, 1)
        }
    }
}
