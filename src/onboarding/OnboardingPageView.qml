pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Tunevale.Onboarding
import Tunevale.Platform.Ui
import Tunevale.Ui

// One page of the onboarding: an icon stage (three rings, a burst of eight particles, a glow disc
// and the page's icon) above its title and subtitle. Every animated state rests until the page
// becomes current; then the entrance takes it to its shown value along the page timeline, and
// leaving the page puts it back to rest at once (only the rings ease back).
Item {
    id: view

    required property var page
    required property bool isActive

    property real iconScale
    property real iconOpacity
    property real iconRotation
    readonly property real ringScale: entering ? 1 : 0.5
    property real titleOffset
    property real titleOpacity
    property real subtitleOffset
    property real subtitleOpacity

    readonly property list<real> particleAngles: [0, 45, 90, 135, 180, 225, 270, 315]
    readonly property real particleRadius: 105

    // In a window too short for the whole page the icon stage and the space beneath it shrink
    // together, so that the text keeps its size, with a little room left around it.
    readonly property real stageScale: Math.max(0, Math.min(1, (height - textBlock.implicitHeight - 24) / (240 + 44)))

    // A page is on screen once it has been built, so that the rings' own animation applies to
    // its first entrance too.
    property bool isOnScreen: false
    // The entrance (animateIn) runs while the page is current and on screen, from the rest
    // values; the moment it stops being current every state is back at rest (resetAnimation).
    readonly property bool entering: isActive && isOnScreen

    function showOnScreen() {
        isOnScreen = true
    }

    Component.onCompleted: Qt.callLater(showOnScreen)

    Binding on iconScale { when: !view.entering; value: 0.4; restoreMode: Binding.RestoreNone }
    Binding on iconOpacity { when: !view.entering; value: 0; restoreMode: Binding.RestoreNone }
    Binding on iconRotation { when: !view.entering; value: -20; restoreMode: Binding.RestoreNone }
    Binding on titleOffset { when: !view.entering; value: 36; restoreMode: Binding.RestoreNone }
    Binding on titleOpacity { when: !view.entering; value: 0; restoreMode: Binding.RestoreNone }
    Binding on subtitleOffset { when: !view.entering; value: 24; restoreMode: Binding.RestoreNone }
    Binding on subtitleOpacity { when: !view.entering; value: 0; restoreMode: Binding.RestoreNone }

    ParallelAnimation {
        running: view.entering

        TimedChange { timing: OnboardingPageTimeline.icon; target: view; properties: "iconScale,iconOpacity"; to: 1 }
        TimedChange { timing: OnboardingPageTimeline.icon; target: view; properties: "iconRotation"; to: 0 }
        TimedChange { timing: OnboardingPageTimeline.title; target: view; properties: "titleOffset"; to: 0 }
        TimedChange { timing: OnboardingPageTimeline.title; target: view; properties: "titleOpacity"; to: 1 }
        TimedChange { timing: OnboardingPageTimeline.subtitle; target: view; properties: "subtitleOffset"; to: 0 }
        TimedChange { timing: OnboardingPageTimeline.subtitle; target: view; properties: "subtitleOpacity"; to: 1 }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 240 * view.stageScale

            Item {
                id: stage
                objectName: "stage"
                anchors.centerIn: parent
                width: parent.width
                height: 240
                scale: view.stageScale

                Repeater {
                    model: 3

                    // The stroke is centred on the circle's outline, as the diameter counts it.
                    Rectangle {
                        id: ring
                        required property int index
                        objectName: "ring" + index
                        anchors.centerIn: parent
                        width: 160 + 44 * index + border.width
                        height: width
                        radius: width / 2
                        color: "transparent"
                        border.width: 1.5
                        border.color: view.page.accentColor
                        opacity: 0.12 - 0.03 * index
                        scale: view.ringScale

                        Behavior on scale {
                            TimedChange { timing: OnboardingPageTimeline.ring(ring.index) }
                        }
                    }
                }

                Repeater {
                    model: view.particleAngles

                    // Scaled about the stage's centre, so the scale draws the particle out from it.
                    Item {
                        id: particle

                        required property int index
                        required property real modelData
                        property real particleScale
                        // The particle's appearing and its fading each animate a share of its
                        // opacity; the shares add up, so the fade can start before the spring settles.
                        property real appearOpacity
                        property real fadeOpacity
                        readonly property real particleOpacity: appearOpacity + fadeOpacity

                        objectName: "particle" + index
                        anchors.fill: parent
                        scale: particleScale
                        opacity: particleOpacity

                        Binding on particleScale { when: !view.entering; value: 0; restoreMode: Binding.RestoreNone }
                        Binding on appearOpacity { when: !view.entering; value: 0; restoreMode: Binding.RestoreNone }
                        Binding on fadeOpacity { when: !view.entering; value: 0; restoreMode: Binding.RestoreNone }

                        ParallelAnimation {
                            running: view.entering

                            TimedChange {
                                timing: OnboardingPageTimeline.particleAppear(particle.index)
                                target: particle
                                properties: "particleScale,appearOpacity"
                                to: 1
                            }
                            TimedChange {
                                timing: OnboardingPageTimeline.particleFade(particle.index)
                                target: particle
                                properties: "fadeOpacity"
                                to: -1
                            }
                        }

                        Rectangle {
                            x: parent.width / 2 + Math.cos(particle.modelData * Math.PI / 180) * view.particleRadius - width / 2
                            y: parent.height / 2 + Math.sin(particle.modelData * Math.PI / 180) * view.particleRadius - height / 2
                            width: 7
                            height: 7
                            radius: 3.5
                            color: view.page.accentColor
                            opacity: 0.7
                        }
                    }
                }

                Shape {
                    id: glowDisc
                    anchors.centerIn: parent
                    width: 148
                    height: 148

                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: RadialGradient {
                            centerX: 74
                            centerY: 74
                            centerRadius: 75
                            focalX: 74
                            focalY: 74
                            focalRadius: 10
                            GradientStop { position: 0; color: Qt.rgba(view.page.accentColor.r, view.page.accentColor.g, view.page.accentColor.b, 0.28) }
                            GradientStop { position: 1; color: Qt.rgba(view.page.accentColor.r, view.page.accentColor.g, view.page.accentColor.b, 0.04) }
                        }

                        PathAngleArc {
                            centerX: 74
                            centerY: 74
                            radiusX: 74
                            radiusY: 74
                            sweepAngle: 360
                        }
                    }
                }

                ImageView {
                    objectName: "icon"
                    anchors.centerIn: parent
                    width: 68
                    height: 68
                    source: ImageAssets.symbolUrl(view.page.systemIcon)
                    tint: Theme.onFill
                    tintEnd: view.page.accentColor
                    rotation: view.iconRotation
                    scale: view.iconScale
                    opacity: view.iconOpacity
                }
            }
        }

        Item { Layout.preferredHeight: 44 * view.stageScale }

        Column {
            id: textBlock
            Layout.fillWidth: true
            leftPadding: 36
            rightPadding: 36
            spacing: 14

            // Each text's lines are balanced, so that no word is left alone on a last line: the
            // subtitle's paragraphs each on their own.
            Text {
                objectName: "title"
                width: parent.width - parent.leftPadding - parent.rightPadding
                leftPadding: (width - LineBalance.width(text, font, width)) / 2
                rightPadding: leftPadding
                text: view.page.title
                font: Fonts.custom("Montserrat-Bold", Theme.pageTitleSize)
                color: Theme.onFill
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                opacity: view.titleOpacity
                transform: Translate { y: view.titleOffset }
            }

            Column {
                objectName: "subtitle"
                width: parent.width - parent.leftPadding - parent.rightPadding
                opacity: view.subtitleOpacity
                transform: Translate { y: view.subtitleOffset }

                Repeater {
                    model: view.page.subtitle.split("\n")

                    Text {
                        required property string modelData

                        width: parent.width
                        leftPadding: (width - LineBalance.width(text, font, width)) / 2
                        rightPadding: leftPadding
                        text: modelData
                        font: subtitleMetrics.font
                        color: Qt.rgba(1, 1, 1, 0.68)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: subtitleMetrics.lineSpacing + 5
                    }
                }

                FontMetrics {
                    id: subtitleMetrics
                    font: Fonts.custom("Montserrat-Regular", Theme.calloutSize)
                }
            }
        }

        Item { Layout.fillHeight: true }
        Item { Layout.fillHeight: true }
    }
}
