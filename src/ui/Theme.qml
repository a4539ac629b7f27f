pragma Singleton
import QtQuick

// The shared colours of every screen.
QtObject {
    readonly property color accent: Qt.rgba(0.949, 0.443, 0.125, 1)
    readonly property color accentLight: Qt.rgba(1, 0.62, 0.2, 1)
    readonly property color accentSoft: Qt.rgba(0.949, 0.443, 0.125, 0.15)

    // Top to bottom.
    readonly property Gradient backgroundGradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0.08, 0.08, 0.15, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.22, 0.1, 0.04, 1) }
    }

    // Leading to trailing edge.
    readonly property Gradient accentGradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(0.949, 0.443, 0.125, 1) }
        GradientStop { position: 1; color: Qt.rgba(1, 0.62, 0.2, 1) }
    }
}
