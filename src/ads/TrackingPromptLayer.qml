import QtQuick
import QtQuick.Controls
import Tunevale.Platform.Ads
import Tunevale.Ui

// The tracking-permission stand-in's system prompt, shown while the stand-in asks. It stands
// above everything the app presents and reports the user's answer.
AlertDialog {
    objectName: "trackingPrompt"
    isSystemAlert: true
    // A system prompt is only closed by an answer.
    closePolicy: Popup.NoAutoClose
    isPresented: TrackingManager.promptVisible
    title: "Allow “Tunevale” to track your activity across other companies’ apps and websites?"
    message: "Test tracking prompt: your answer is kept, and the app does not ask again."

    // Neither answer is a cancel: they stay in this order.
    AlertAction {
        text: "Ask App Not to Track"
        onTriggered: TrackingManager.answerPrompt(false)
    }

    AlertAction {
        text: "Allow"
        onTriggered: TrackingManager.answerPrompt(true)
    }
}
