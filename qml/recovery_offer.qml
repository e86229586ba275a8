// Offered at start when an earlier run ended without closing and left
// unsaved changes: restore them as an unsaved project (Save then writes to
// the project's own file), discard them, or decide at the next start. The
// offers come one at a time, newest first.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: offerWindow
    objectName: "recoveryOffer"
    title: qsTr("Unsaved changes")
    // Of fixed size, as a question is, as tall as its offer needs. Each
    // offer has a window of its own, so the size never changes once shown;
    // it is shown once its texts are laid out (a window manager holds a
    // window to the bounds it had when first shown).
    width: 600
    minimumWidth: width
    maximumWidth: width
    readonly property int fittedHeight: Math.max(150, content.implicitHeight + answers.height + 36)
    height: fittedHeight
    minimumHeight: fittedHeight
    maximumHeight: fittedHeight
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.WindowModal
    visible: false
    Component.onCompleted: Qt.callLater(function() { if (!offerWindow.answered) offerWindow.visible = true })

    readonly property var recovery: appCore ? appCore.recovery : null
    // Hook for a language switch, as the main window's title has it.
    readonly property string languageHook: rusTrans ? rusTrans.emptyString : ""

    // The user chose to restore the offer; the main window asks about its
    // own changes first, if it has any.
    signal restoreChosen()
    // The offer was answered and another one waits: it gets a window of its
    // own, of its own size.
    signal nextOffer()

    property bool answered: false

    // Closed by its title bar or Escape: as "Decide later".
    onClosing: {
        Documents.returnKeyboard(offerWindow)
        if (answered)
            return
        answered = true
        if (recovery && recovery.offerCount > 0)
            recovery.postponeOffers()
    }

    // Restored, discarded, or not to be read: this window has done its part.
    Connections {
        target: offerWindow.recovery
        function onOffersChanged() {
            if (offerWindow.answered)
                return
            offerWindow.answered = true
            offerWindow.close()
            if (offerWindow.recovery.offerCount > 0)
                offerWindow.nextOffer()
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: Qt.callLater(offerWindow.close)
    }

    Column {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 8

        Label {
            objectName: "recoveryOfferText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.headingPixelSize
            text: (offerWindow.recovery ? offerWindow.recovery.offerText : "") + offerWindow.languageHook
        }
        Label {
            objectName: "recoveryOfferFile"
            width: parent.width
            visible: text !== ""
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            font.pixelSize: Theme.messagePixelSize
            color: Theme.secondaryTextColor
            text: offerWindow.recovery ? offerWindow.recovery.offerFile : ""
        }
        Label {
            objectName: "recoveryOfferNote"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: Theme.messagePixelSize
            text: qsTr("The program ended without saving them. Restored, they are an unsaved project until you save it; the file itself is not changed until then.")
                  + offerWindow.languageHook
        }
    }

    Row {
        id: answers
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8
        // Without a mouse: Enter or Space restores (nothing is lost by it:
        // the file stays as it is until a save), Escape decides later.
        Button {
            objectName: "recoveryRestore"
            focus: true
            text: qsTr("Restore")
            onClicked: offerWindow.restoreChosen()
            // Once the key's event is over: the window goes with the answer.
            Keys.onReturnPressed: Qt.callLater(offerWindow.restoreChosen)
            Keys.onEnterPressed: Qt.callLater(offerWindow.restoreChosen)
        }
        Button {
            objectName: "recoveryDiscard"
            text: qsTr("Discard")
            onClicked: offerWindow.recovery.discardOffer()
        }
        Button {
            objectName: "recoveryLater"
            text: qsTr("Decide later")
            onClicked: offerWindow.close()
        }
    }
}
