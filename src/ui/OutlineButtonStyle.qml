import QtQuick
import QtQuick.Shapes
import Tunevale

// The outlined button: accent text in a capsule stroked in the accent.
CapsuleButton {
    id: button

    textColor: Theme.accent
    topPadding: 13
    bottomPadding: 13
    pressedCapsuleOpacity: 0.5

    background: Shape {
        id: capsule
        objectName: "capsule"
        opacity: button.capsuleOpacity

        ShapePath {
            strokeColor: Theme.accent
            strokeWidth: 1.5
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            startX: capsule.height / 2
            startY: 0
            PathLine { x: capsule.width - capsule.height / 2; y: 0 }
            PathArc { x: capsule.width - capsule.height / 2; y: capsule.height; radiusX: capsule.height / 2; radiusY: capsule.height / 2 }
            PathLine { x: capsule.height / 2; y: capsule.height }
            PathArc { x: capsule.height / 2; y: 0; radiusX: capsule.height / 2; radiusY: capsule.height / 2 }
        }
    }
}
