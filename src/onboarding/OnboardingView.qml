pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tunevale.Platform.Core
import Tunevale.Platform.Ui
import Tunevale.Ui

// The first-launch introduction: four pages in a swiped pager, their indicator, and Skip and Next
// (Get Started on the last page). Finishing stores "hasSeenOnboarding", which switches the scene
// to the tab frame.
Item {
    id: onboarding
    objectName: "OnboardingView"

    property int currentPage: 0
    readonly property int pageCount: OnboardingPage.all.length
    readonly property bool isLastPage: currentPage >= pageCount - 1
    readonly property animationTiming pageTransition: AnimationTiming.easeInOut(0.35)
    // The space around the controls shrinks with a window shorter than a phone's screen.
    readonly property real spaceScale: Math.min(1, height / 844)

    // Next: the pager scrolls to the following page, never past the last one however often it
    // is tapped.
    function advancePage() {
        const next = Math.min(currentPage + 1, pageCount - 1)
        pageScroll.to = next * pager.width
        pageScroll.restart()
        currentPage = next
    }

    function completeOnboarding() {
        hasSeenOnboarding.value = true
    }

    // A swipe has already brought the page and Next scrolls to it; any other change shows it at once.
    onCurrentPageChanged: {
        if (!pageScroll.running && !pager.moving)
            pager.positionViewAtIndex(currentPage, ListView.Beginning)
    }

    BoolSetting {
        id: hasSeenOnboarding
        key: "hasSeenOnboarding"
    }

    Rectangle {
        anchors.fill: parent
        gradient: Theme.backgroundGradient
    }

    // The glows are laid out centred on the bottom edge, then moved.
    BlurredCapsule {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 140
        anchors.verticalCenter: parent.bottom
        anchors.verticalCenterOffset: -capsuleHeight / 2 - 300
        capsuleWidth: 420
        capsuleHeight: 420
        blurRadius: 60
        color: Theme.accent
        opacity: 0.12
    }

    BlurredCapsule {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: -160
        anchors.verticalCenter: parent.bottom
        anchors.verticalCenterOffset: -capsuleHeight / 2 + 200
        capsuleWidth: 320
        capsuleHeight: 320
        blurRadius: 50
        color: Theme.accentLight
        opacity: 0.1
    }

    ListView {
        id: pager
        objectName: "pager"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: controls.top
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        // Every page is kept, with its animation state, for as long as the onboarding shows.
        cacheBuffer: width * onboarding.pageCount
        model: OnboardingPage.all

        delegate: OnboardingPageView {
            required property int index
            required property var modelData
            objectName: "page" + index
            width: pager.width
            height: pager.height
            page: modelData
            isActive: index === onboarding.currentPage
        }

        onMovementStarted: pageScroll.stop()
        onMovementEnded: onboarding.currentPage = indexAt(contentX + width / 2, height / 2)
        // Once the pages have taken a new width, the current one is shown whole again.
        onContentWidthChanged: showCurrentPage()
        Component.onCompleted: showCurrentPage()

        function showCurrentPage() {
            positionViewAtIndex(onboarding.currentPage, ListView.Beginning)
        }

        TimedChange {
            id: pageScroll
            timing: onboarding.pageTransition
            target: pager
            properties: "contentX"
        }
    }

    ColumnLayout {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        anchors.bottomMargin: 50 * onboarding.spaceScale
        spacing: 28 * onboarding.spaceScale

        Row {
            objectName: "pageIndicator"
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingSmall

            Repeater {
                model: onboarding.pageCount

                Rectangle {
                    required property int index
                    readonly property bool isCurrent: index === onboarding.currentPage

                    objectName: "capsule"
                    width: isCurrent ? 28 : 8
                    height: 8
                    radius: height / 2
                    color: isCurrent ? Theme.accent : Qt.rgba(1, 1, 1, 0.25)

                    Behavior on width {
                        TimedChange { timing: AnimationTiming.spring(0.4, 0.7) }
                    }
                    Behavior on color {
                        TimedChange { timing: AnimationTiming.spring(0.4, 0.7) }
                    }
                }
            }
        }

        // Skip and Next give way to Get Started on the last page, and come back when it is left.
        Item {
            Layout.fillWidth: true
            implicitHeight: onboarding.isLastPage ? getStarted.implicitHeight : skipAndNext.implicitHeight

            RowLayout {
                id: skipAndNext
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                enabled: !onboarding.isLastPage
                opacity: onboarding.isLastPage ? 0 : 1
                visible: opacity > 0

                Behavior on opacity {
                    TimedChange { timing: onboarding.pageTransition }
                }

                T.AbstractButton {
                    id: skip
                    objectName: "skipButton"
                    implicitWidth: contentItem.implicitWidth
                    implicitHeight: contentItem.implicitHeight
                    opacity: down ? 0.5 : 1
                    focusPolicy: Qt.TabFocus
                    onClicked: onboarding.completeOnboarding()

                    FocusRing {}

                    contentItem: Text {
                        text: "Skip"
                        font: Fonts.custom("Montserrat-Medium", Theme.subheadlineSize)
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }
                }

                Item { Layout.fillWidth: true }

                OnboardingButton {
                    objectName: "nextButton"
                    leftPadding: 28
                    rightPadding: 28
                    topPadding: Theme.buttonVerticalPadding
                    bottomPadding: Theme.buttonVerticalPadding
                    shadowOpacity: 0.45
                    shadowRadius: 12
                    shadowOffset: 4
                    // Pressed from the keyboard onto the last page, where Next gives way: the
                    // keyboard goes on to Get Started.
                    onClicked: {
                        const fromKeyboard = activeFocus
                        onboarding.advancePage()
                        if (fromKeyboard && onboarding.isLastPage)
                            getStarted.forceActiveFocus(Qt.TabFocusReason)
                    }

                    contentItem: Row {
                        spacing: Theme.spacingSmall

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Next"
                            font: Fonts.custom("Montserrat-SemiBold", Theme.subheadlineSize)
                            color: Theme.onFill
                        }

                        SystemImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.right"
                            pointSize: Theme.subheadlineSize
                            color: Theme.onFill
                        }
                    }
                }
            }

            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                implicitHeight: getStarted.implicitHeight
                enabled: onboarding.isLastPage
                opacity: onboarding.isLastPage ? 1 : 0
                scale: onboarding.isLastPage ? 1 : 0
                visible: opacity > 0

                Behavior on opacity {
                    TimedChange { timing: onboarding.pageTransition }
                }
                Behavior on scale {
                    TimedChange { timing: onboarding.pageTransition }
                }

                OnboardingButton {
                    id: getStarted
                    objectName: "getStartedButton"
                    anchors.fill: parent
                    topPadding: 16
                    bottomPadding: 16
                    shadowOpacity: 0.5
                    shadowRadius: 16
                    shadowOffset: 6
                    onClicked: onboarding.completeOnboarding()

                    contentItem: Text {
                        text: "Get Started"
                        font: Fonts.custom("Montserrat-Bold", Theme.bodySize)
                        color: Theme.onFill
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
    }
}
