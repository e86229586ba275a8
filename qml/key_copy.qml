// A key table onto the stations selected in the navigator: from the station
// the editor shows or from a kept template, replacing the targets' keys of
// the same numbers or filling only their keys without a function. Shows how
// many keys would change before anything does. The kept templates are
// imported and exported here too.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3

import "components"
import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: copyWindow
    objectName: "keyCopy"

    // The station the editor shows ("" for none), its name, and the
    // selected stations' identifiers.
    property string sourceId: ""
    property string sourceName: ""
    property var ids: []
    property var preview: ({})
    property string message: ""

    title: qsTr("Copy key table")
    width: 720
    height: 420
    minimumWidth: 600
    minimumHeight: 380
    visible: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textPixelSize

    onClosing: {
        Documents.returnKeyboard(copyWindow)
        copyWindow.destroy()
    }
    onIdsChanged: if (sourceBox.count > 0) update()

    Component.onCompleted: {
        Documents.placeOverOwner(copyWindow, 0)
        fillSources("")
        sourceBox.forceActiveFocus()
    }

    DialogKeys {
        acceptEnabled: applyButton.enabled
        onAccepted: copyWindow.apply()
        onRejected: copyWindow.close()
    }

    readonly property bool fromTemplate: sourceBox.currentIndex > 0 || sourceId === ""
    readonly property string templateName: fromTemplate ? sourceBox.currentText : ""
    // A station is never copied onto itself.
    readonly property var targets: fromTemplate ? ids : ids.filter(function(id) { return id !== sourceId })

    function fillSources(chosen) {
        var names = appCore.keyTables.keyTemplateNames()
        var entries = sourceId !== "" ? [qsTr("Station %1 (%2)").arg(sourceId).arg(sourceName)] : []
        sourceBox.model = entries.concat(names)
        var at = chosen !== "" ? entries.length + names.indexOf(chosen) : 0
        sourceBox.currentIndex = Math.max(0, Math.min(at, sourceBox.count - 1))
        update()
    }

    function update() {
        if (sourceBox.count === 0) {
            preview = { "error": qsTr("There is no station shown and no template kept.") }
            return
        }
        preview = appCore.keyTables.previewKeyTableCopy(fromTemplate ? "" : sourceId, templateName, ids,
                                                        replaceButton.checked)
    }

    function apply() {
        if (fromTemplate)
            appCore.keyTables.applyKeyTemplate(templateName, ids, replaceButton.checked)
        else
            appCore.keyTables.copyKeyTable(sourceId, ids, replaceButton.checked)
        close()
    }

    Connections {
        target: appCore ? appCore.keyTables : null
        function onKeyTemplatesChanged() { fillSources(copyWindow.templateName) }
        function onKeyTemplateFailed(templateName, reason) { copyWindow.message = templateName + ": " + reason }
    }

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        Label {
            objectName: "keyCopyTargets"
            width: parent.width
            wrapMode: Text.Wrap
            font.bold: true
            text: targets.length > 0
                  ? qsTr("To the %n selected station(s)", "", targets.length)
                  : qsTr("Select the stations to copy to in the navigator (Ctrl+click, Shift+click).")
        }
        Row {
            spacing: 10
            Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("Keys from:") }
            ComboBox {
                id: sourceBox
                objectName: "keyCopySource"
                width: 440
                Accessible.name: qsTr("Keys from:") + " " + displayText
                onActivated: copyWindow.update()
            }
        }
        RadioButton {
            id: replaceButton
            objectName: "keyCopyReplace"
            checked: true
            text: qsTr("Replace: keys of the same number take these; numbers a station lacks are added")
            onToggled: copyWindow.update()
        }
        RadioButton {
            id: fillButton
            objectName: "keyCopyFill"
            text: qsTr("Fill: only keys that have no function yet are set")
            onToggled: copyWindow.update()
        }
        Label {
            objectName: "keyCopyPreview"
            width: parent.width
            wrapMode: Text.Wrap
            font.bold: true
            color: preview.error ? Theme.badColor : Theme.okColor
            text: preview.error ? Theme.keepTogether(preview.error)
                  : qsTr("Keys that change: %n", "", preview.keys || 0) + ", "
                    + qsTr("on %n station(s).", "", preview.stations || 0)
        }
        Label {
            objectName: "keyCopyMissing"
            width: parent.width
            wrapMode: Text.Wrap
            visible: !preview.error && (preview.missing || 0) > 0
            color: Theme.warningColor
            text: qsTr("%n key(s) are not copied: the station has no key of that number.", "",
                       preview.missing || 0)
        }
        Label {
            objectName: "keyCopyMessage"
            width: parent.width
            wrapMode: Text.Wrap
            visible: text !== ""
            color: Theme.badColor
            textFormat: Text.PlainText
            text: Theme.keepTogether(copyWindow.message)
        }
    }

    Row {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 10
        Button {
            objectName: "keyTemplateImport"
            text: qsTr("Import template…")
            onClicked: FileDialogs.open(importDialog)
        }
        Button {
            objectName: "keyTemplateExport"
            text: qsTr("Export template…")
            enabled: copyWindow.fromTemplate && sourceBox.count > 0
            onClicked: FileDialogs.open(exportDialog)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 10
        Button {
            id: applyButton
            objectName: "keyCopyApply"
            text: qsTr("Copy")
            enabled: !preview.error && (preview.keys || 0) > 0
            highlighted: enabled
            Accessible.defaultButton: true
            onClicked: copyWindow.apply()
        }
        Button {
            objectName: "keyCopyCancel"
            text: qsTr("Cancel")
            onClicked: copyWindow.close()
        }
    }

    FileDialog {
        id: importDialog
        title: qsTr("Import key template")
        folder: shortcuts.home
        selectExisting: true
        nameFilters: [qsTr("Key templates (*.json)"), qsTr("All files (*)")]
        onAccepted: {
            copyWindow.message = ""
            var name = appCore.keyTables.importKeyTemplate(FileDialogs.localPath(fileUrl))
            if (name !== "")
                fillSources(name)
        }
    }

    FileDialog {
        id: exportDialog
        title: qsTr("Export key template")
        folder: shortcuts.home
        selectExisting: false
        nameFilters: [qsTr("Key templates (*.json)")]
        defaultSuffix: FileDialogs.suffixOf(selectedNameFilter)
        onAccepted: {
            copyWindow.message = ""
            appCore.keyTables.exportKeyTemplate(copyWindow.templateName, FileDialogs.localPath(fileUrl))
        }
    }
}
