// Offered at start when an earlier run ended without closing and left
// unsaved changes: restore them as an unsaved project (Save then writes to
// the project's own file), discard them, or decide at the next start. The
// offers come one at a time, newest first.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

import "components"

ApplicationWindow {
    id: offerWindow
    objectName: "recoveryOffer"
    title: qsTr("Unsaved changes")
    // Of fixed size, as a question is, and as tall as the offer shown needs:
    // the bounds are let go while the height changes, or the old ones would
    // hold it.
    width: 600
    minimumWidth: width
    maximumWidth: width
    readonly property int fittedHeight: Math.max(150, content.implicitHeight + answers.height + 36)
    function fit() {
        minimumHeight = 0
        maximumHeight = 16777215
        height = fittedHeight
        minimumHeight = fittedHeight
        maximumHeight = fittedHeight
    }
    onFittedHeightChanged: fit()
    Component.onCompleted: fit()
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.WindowModal
    visible: true

    readonly property var recovery: appCore ? appCore.recovery : null
    // Hook for a language switch, as the main window's title has it.
    readonly property string languageHook: rusTrans ? rusTrans.emptyString : ""

    // The user chose to restore the offer; the main window asks about its
    // own changes first, if it has any.
    signal restoreChosen()

    property bool done: false

    // Closed by its title bar: as "Decide later".
    onClosing: {
        done = true
        if (recovery && recovery.offerCount > 0)
            recovery.postponeOffers()
    }

    // Restored, or the last one discarded: nothing more to offer.
    Connections {
        target: offerWindow.recovery
        function onOffersChanged() {
            if (!offerWindow.done && offerWindow.recovery.offerCount === 0) {
                offerWindow.done = true
                offerWindow.close()
            }
        }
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
        Button {
            objectName: "recoveryRestore"
            text: qsTr("Restore")
            onClicked: offerWindow.restoreChosen()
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
