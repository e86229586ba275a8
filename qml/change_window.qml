// The changes dialog: the project has unsaved changes. Opened for a close
// request (flagCloseWindow true), before a new project or another project
// replaces this one (discarding true), or for a Save without a file (both
// false: the dialog only offers "Save as..."). "Cancel" and the title bar
// always go back to the main window with nothing lost; "Close without
// saving" ("Discard changes") is the only answer that drops the changes.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

import "components"
import "file_dialogs.js" as FileDialogs
import "documents.js" as Documents

ApplicationWindow {
    id: changeWindow
    objectName: "changeWindow"
    title: qsTr("Сhanges")
    width: Math.max(400, buttons.implicitWidth + 10)
    height: 100
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Dialog | Qt.CustomizeWindowHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    modality: Qt.WindowModal
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(changeWindow)

    property bool flagCloseWindow: true
    // The project is about to be replaced: the answer then runs pendingAction.
    property bool discarding: false
    // Run once the changes are saved or discarded (a new project, a load).
    property var pendingAction: null
    // Set once the dialog has given its answer, so that it is not given twice.
    property bool answered: false
    property bool saveFailed: false
    // The project has a file of its own: "Save" writes it there.
    readonly property bool canSave: (flagCloseWindow || discarding) && appCore && appCore.project.projectFilePath !== ""

    // The changes are saved or may go: close the application, or go on
    // with what replaces the project.
    function proceed() {
        if (answered)
            return
        answered = true
        if (flagCloseWindow) {
            // A window under a modal dialog refuses to close: this goes first.
            close()
            appCore.needCloseMainWindow()
        } else {
            var action = pendingAction
            close()
            if (discarding && action)
                action()
        }
    }

    // A failed save keeps the dialog and the changes: the main window shows
    // the failure.
    function afterSave() {
        if (saveFailed)
            return
        if (flagCloseWindow || discarding)
            proceed()
        else
            close()
    }

    function save() {
        saveFailed = false
        appCore.saveListOfStationAndGroupsQJson()
        afterSave()
    }

    function acceptSave(url) {
        console.log("Accepted: " + url)
        saveFailed = false
        appCore.saveListOfStationAndGroupsQJson(FileDialogs.localPath(url))
        afterSave()
    }

    function cancel() {
        answered = true
        close()
    }

    Connections {
        target: appCore ? appCore.project : null
        function onProjectSaveFailed(path, reason) { changeWindow.saveFailed = true }
    }

    // Return saves (to the project's file, or through "Save as..."): the
    // answer that loses nothing; Escape is "Cancel".
    function saveByDefault() {
        if (canSave)
            save()
        else
            saveDialog.open()
    }
    DialogKeys {
        onAccepted: changeWindow.saveByDefault()
        onRejected: changeWindow.cancel()
    }
    onActiveChanged: {
        if (active && !buttons.hasKeyboard())
            (canSave ? saveButton : saveAsButton).forceActiveFocus()
    }

    Label {
        objectName: "changeWindowText"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 40
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.headingPixelSize
        text: qsTr("The project contains changes")
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        spacing: 5

        function hasKeyboard() {
            for (var i = 0; i < children.length; ++i)
                if (children[i].activeFocus)
                    return true
            return false
        }

        Button {
            id: saveButton
            objectName: "buttonSave"
            visible: changeWindow.canSave
            text: qsTr("Save")
            highlighted: true
            Accessible.defaultButton: true
            Accessible.description: qsTr("Saves the project to its file")
            onClicked: changeWindow.save()
        }
        Button {
            id: saveAsButton
            objectName: "buttonSaveAs"
            text: qsTr("Save as...")
            highlighted: !changeWindow.canSave
            Accessible.defaultButton: !changeWindow.canSave
            Accessible.description: qsTr("Saves the project to a file you choose")
            onClicked: saveDialog.open()
        }
        Button {
            objectName: "buttonDiscard"
            visible: changeWindow.flagCloseWindow || changeWindow.discarding
            text: changeWindow.flagCloseWindow ? qsTr("Close without saving") : qsTr("Discard changes")
            onClicked: changeWindow.proceed()
        }
        Button {
            objectName: "buttonCancel"
            text: qsTr("Cancel")
            Accessible.description: qsTr("Goes back to the project; nothing is lost")
            onClicked: changeWindow.cancel()
        }
    }

    FileChooser {
        id: saveDialog
        owner: changeWindow
        dialogName: "changeSaveDialog"
        title: qsTr("Save configuration")
        selectExisting: false
        nameFilters: [qsTr("Projects (*.json)"), qsTr("All files (*)")]
        onAccepted: changeWindow.acceptSave(fileUrl)
    }
}
