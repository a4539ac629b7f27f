pragma Singleton
import QtQuick

// The shared look of every screen: colours, the type scale and the sizes that recur. Sizes are in
// points, which are device-independent pixels here.
QtObject {
    readonly property color accent: Qt.rgba(0.949, 0.443, 0.125, 1)
    readonly property color accentLight: Qt.rgba(1, 0.62, 0.2, 1)
    readonly property color accentSoft: Qt.rgba(0.949, 0.443, 0.125, 0.15)
    // Text and symbols on the accent, a tint or a dark backdrop.
    readonly property color onFill: "white"
    // The knob of a switch or a slider, and its faint edge.
    readonly property color knob: "white"
    readonly property color knobBorder: Qt.rgba(0, 0, 0, 0.04)
    // A raised element's soft shadow.
    readonly property color softShadow: Qt.rgba(0, 0, 0, 0.06)
    // The backdrop of the test ads' creatives and their badges.
    readonly property color adInk: "#16161c"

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

    // The type scale: text sizes by role.
    readonly property real largeTitleSize: 34 // a screen's title over its content
    readonly property real pageTitleSize: 26 // an onboarding page's title
    readonly property real adTitleSize: 22 // a test ad's headline
    readonly property real songTitleSize: 18 // the player's song title
    readonly property real bodySize: 17 // bars, alerts, fields, empty screens
    readonly property real calloutSize: 16 // the player's playlist, an onboarding page's text
    readonly property real subheadlineSize: 15 // buttons, cards, settings and picker rows
    readonly property real rowTitleSize: 14 // list rows' titles, swipe actions, the player's artist
    readonly property real footnoteSize: 13 // section headers, alert messages, small buttons
    readonly property real captionSize: 12 // list rows' details, segmented pickers
    readonly property real caption2Size: 11 // the selection bar's labels
    readonly property real tabLabelSize: 10 // the tab bar's labels

    // Symbol sizes.
    readonly property real navigationIconSize: 24 // tab bar, back button
    readonly property real iconSize: 22 // toolbar and selection bar buttons, selection circles
    readonly property real smallIconSize: 20 // swipe actions, the player's header, transfer rows
    readonly property real chevronSize: 13 // a row's or a link's chevron

    // Spacing steps, between items and around them.
    readonly property real spacingHairline: 2
    readonly property real spacingTight: 4
    readonly property real spacingSmall: 8
    readonly property real spacingMedium: 12
    readonly property real spacingLarge: 16
    readonly property real spacingXLarge: 20
    readonly property real spacingXXLarge: 24
    // Content's inset from a screen's or a card's edge.
    readonly property real pageMargin: 16

    // Recurring sizes.
    readonly property real barHeight: 44 // a navigation bar
    readonly property real tapTargetSize: 44 // the least side of a button
    readonly property real tabBarHeight: 49
    readonly property real artworkSize: 50 // a list row's artwork
    readonly property real artworkRowInset: 78 // where a row's text starts after its artwork
    readonly property real buttonVerticalPadding: 14 // a filled button's padding above and below

    // Corner radii.
    readonly property real cardRadius: 14 // alerts, cards, forms
    readonly property real controlRadius: 10 // fields, grouped rows, sheets
    readonly property real smallRadius: 8 // artwork, the focus ring
    readonly property real badgeRadius: 6
}
