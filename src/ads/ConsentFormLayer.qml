import QtQuick
import QtQuick.Layouts
import Tunevale.Platform.Ads
import Tunevale.Platform.Ui
import Tunevale.Ui

// The consent stand-in's form: a labelled test dialog, presented over the screen it was asked
// from while consent is required, that reports the user's answer. The app beneath takes no
// input meanwhile.
Item {
    id: layer

    visible: ConsentInformation.formVisible
    // The form takes the keyboard as it opens: Return consents, Tab goes to the other answer.
    onVisibleChanged: takeKeyboard()
    Component.onCompleted: takeKeyboard()

    function takeKeyboard() {
        if (visible)
            consentButton.forceActiveFocus(Qt.TabFocusReason)
    }

    Connections {
        target: ConsentInformation
        function onFormRequested(presenter) { PresentationStack.present(form, presenter) }
        function onFormVisibleChanged() {
            if (!ConsentInformation.formVisible)
                PresentationStack.dismiss(form)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: form
        objectName: "consentForm"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingXXLarge, 340)
        height: content.implicitHeight + 2 * Theme.spacingXXLarge
        radius: Theme.cardRadius
        color: SystemColors.systemBackground

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Theme.spacingXXLarge
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: badge.implicitWidth + 24
                implicitHeight: badge.implicitHeight + 10
                radius: Theme.badgeRadius
                color: Theme.adInk

                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: "Test Consent Form"
                    font: Fonts.system(Theme.footnoteSize, Font.DemiBold)
                    color: Theme.onFill
                }
            }

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "This stand-in for the consent service asks once whether ads may use your data. Either answer lets the test ads load."
                font: Fonts.footnote
                color: SystemColors.secondaryLabel
            }

            PrimaryButtonStyle {
                id: consentButton
                objectName: "consentButton"
                text: "Consent"
                onClicked: ConsentInformation.answerForm(true)
            }

            OutlineButtonStyle {
                objectName: "doNotConsentButton"
                text: "Do not consent"
                onClicked: ConsentInformation.answerForm(false)
            }
        }
    }
}
