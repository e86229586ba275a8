// The changes dialog: the project has unsaved changes. Opened for a close
// request (flagCloseWindow true: any answer ends the application, after
// saving for "Save as...") or for a Save without a file (flagCloseWindow
// false: the dialog only offers "Save as...").
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3

import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: changeWindow
    objectName: "changeWindow"
    title: qsTr("Сhanges")
    width: 400
    height: 100
    visible: true

    property bool flagCloseWindow: true
    // Set once the dialog has handed the close to the core, so that it is
    // not asked twice.
    property bool answered: false
    property bool saveFailed: false

    function finish() {
        if (answered)
            return
        answered = true
        appCore.needCloseMainWindow()
    }

    function acceptSave(url) {
        console.log("Accepted: " + url)
        saveFailed = false
        appCore.saveListOfStationAndGroupsQJson(FileDialogs.localPath(url))
        // A failed save must not end the application: the changes would be
        // lost. The failure is shown by the main window; this dialog stays.
        if (flagCloseWindow && !saveFailed)
            finish()
    }

    function cancel() {
        if (flagCloseWindow)
            finish()
        else
            close()
    }


    onClosing: {
        if (flagCloseWindow)
            finish()
    }

    Connections {
        target: appCore
        function onProjectSaveFailed(path, reason) { changeWindow.saveFailed = true }
    }

    Label {
        objectName: "changeWindowText"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 40
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 15
        text: qsTr("The project contains changes")
    }

    Button {
        objectName: "buttonSaveAs"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 5
        text: qsTr("Save as...")
        onClicked: FileDialogs.open(saveDialog)
    }

    Button {
        objectName: "buttonCancel"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        text: qsTr("Cancel")
        onClicked: changeWindow.cancel()
    }

    FileDialog {
        id: saveDialog
        objectName: "changeSaveDialog"
        title: qsTr("Save configuration")
        folder: shortcuts.home
        selectExisting: false
        onAccepted: changeWindow.acceptSave(fileUrl)
    }
}
