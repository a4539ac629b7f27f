import QtQuick
import QtQuick.Layouts
import QtTest
import Tunevale.Ui

Item {
    id: root
    width: 390
    height: 300

    Component {
        id: primaryComponent
        PrimaryButtonStyle { width: 358; text: "Get Started" }
    }
    Component {
        id: outlineComponent
        OutlineButtonStyle { width: 358; text: "Skip" }
    }

    TestCase {
        name: "ButtonStyles"
        when: windowShown

        function test_pressedButtonDimsOnlyItsCapsuleAndShrinks_data() {
            return [
                { tag: "primary", component: primaryComponent, pressedCapsule: 0.75, padding: 14, textColor: "white" },
                { tag: "outline", component: outlineComponent, pressedCapsule: 0.5, padding: 13, textColor: Theme.accent }
            ]
        }

        function test_pressedButtonDimsOnlyItsCapsuleAndShrinks(data) {
            const button = createTemporaryObject(data.component, root)
            const capsule = findChild(button, "capsule")
            const label = findChild(button, "label")
            let clicks = 0
            button.clicked.connect(() => clicks += 1)
            compare(button.implicitHeight, label.implicitHeight + 2 * data.padding)
            compare(label.color, Qt.color(data.textColor))
            compare(label.font.family, "Montserrat")
            compare(label.font.weight, Font.DemiBold)
            compare(label.font.pixelSize, 15)

            mousePress(button)
            tryCompare(capsule, "opacity", data.pressedCapsule)
            tryCompare(button, "scale", 0.97)
            compare(label.opacity, 1)
            compare(button.contentItem.opacity, 1)

            mouseRelease(button)
            tryCompare(capsule, "opacity", 1)
            tryCompare(button, "scale", 1)
            compare(clicks, 1)
        }

        // The outline's rounded ends are smoothed: besides pure accent and pure background, the
        // stroke's edge has pixels in between.
        function test_theOutlineIsDrawnSmooth() {
            const button = createTemporaryObject(outlineComponent, root)
            waitForRendering(button)
            const image = grabImage(button)
            const accent = Qt.color(Theme.accent)
            let between = 0
            for (let y = 0; y < image.height; ++y) {
                for (let x = 0; x < image.height / 2; ++x) {
                    const coverage = (image.blue(x, y) - 255) / (accent.b * 255 - 255)
                    if (coverage > 0.15 && coverage < 0.85)
                        ++between
                }
            }
            verify(between >= image.height / 2, between + " smoothed pixels")
        }

        function test_takesTheFullWidthOfferedWithTheLabelCentred() {
            const layout = createTemporaryQmlObject(
                "import QtQuick; import QtQuick.Layouts; import Tunevale.Ui; ColumnLayout { width: 300; PrimaryButtonStyle { text: \"Go\" } }",
                root)
            const button = layout.children[0]
            compare(button.width, 300)
            const label = findChild(button, "label")
            const centre = label.mapToItem(button, label.width / 2, 0).x
            verify(Math.abs(centre - 150) <= 1, "label centre " + centre)
        }
    }
}
