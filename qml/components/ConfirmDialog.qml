// A question before a command that cannot be undone ("Reboot 12 stations?")
// or that touches many stations at once ("Remove 3 stations?"): modal over
// the window that asks, with the command's own name on the button that goes
// ahead. "Cancel", Escape and the title bar do nothing. "Cancel" is the
// default: Return on it, or on the button the keyboard is on.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

import "../documents.js" as Documents

ApplicationWindow {
    id: confirmDialog
    objectName: "confirmDialog"

    property string question: ""
    property string confirmText: qsTr("Ok")

    signal confirmed()

    title: qsTr("Confirm")
    width: Math.max(360, Math.max(questionText.implicitWidth, buttons.implicitWidth) + 40)
    height: questionText.implicitHeight + buttons.implicitHeight + 50
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.WindowModal
    visible: false

    // Asks; onYes runs only when the user confirms.
    function ask(text, yesText, onYes) {
        question = text
        confirmText = yesText
        pending = onYes
        var owner = confirmDialog.transientParent
        if (owner) {
            x = owner.x + (owner.width - width) / 2
            y = owner.y + (owner.height - height) / 2
        }
        show()
        requestActivate()
        cancelButton.forceActiveFocus()
    }

    property var pending: null

    // The window that asked takes the keyboard back.
    onClosing: Documents.returnKeyboard(confirmDialog)

    function answer(yes) {
        var action = pending
        pending = null
        close()
        if (yes) {
            confirmed()
            if (action)
                action()
        }
    }

    DialogKeys {
        onAccepted: confirmDialog.answer(false)
        onRejected: confirmDialog.answer(false)
    }

    Label {
        id: questionText
        objectName: "confirmQuestion"
        x: 20
        y: 15
        width: confirmDialog.width - 40
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: Theme.headingPixelSize
        text: Theme.keepTogether(confirmDialog.question)
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 5
        Button {
            id: yesButton
            objectName: "confirmYes"
            text: confirmDialog.confirmText
            onClicked: confirmDialog.answer(true)
        }
        Button {
            id: cancelButton
            objectName: "confirmCancel"
            text: qsTr("Cancel")
            highlighted: true
            Accessible.defaultButton: true
            onClicked: confirmDialog.answer(false)
        }
    }
}
