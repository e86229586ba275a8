// Import of stations from CSV files: the stations file (and, if chosen with
// it, its keys file), what it would add and every problem with its line and
// column, before anything is added. Nothing is imported while a problem
// stands, unless the user chooses to import the valid lines only.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import Configurator 1.0

import "components"
import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: importWindow
    objectName: "stationImport"

    // The file URLs chosen in the menu's file dialog.
    property var files: []

    title: qsTr("Import stations")
    width: 1100
    height: 700
    minimumWidth: 820
    minimumHeight: 480
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(importWindow)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textPixelSize

    Component.onCompleted: {
        Documents.placeOverOwner(importWindow, 0)
        preview.open(files)
    }

    // Return imports when nothing stands in the way; Escape is "Cancel".
    DialogKeys {
        acceptEnabled: preview.canImportAll
        onAccepted: preview.importAll()
        onRejected: importWindow.close()
    }

    StationImportPreview {
        id: preview
        objectName: "stationImportPreview"
        stationIo: appCore ? appCore.stationIo : null
    }

    FileDialog {
        id: chooseDialog
        objectName: "importChooseDialog"
        title: qsTr("Import stations")
        folder: shortcuts.home
        selectExisting: true
        selectMultiple: true
        nameFilters: [qsTr("CSV files (*.csv)"), qsTr("All files (*)")]
        onAccepted: {
            var files = []
            for (var i = 0; i < fileUrls.length; ++i)
                files.push(String(fileUrls[i]))
            preview.open(files)
        }
    }

    function fileName(path) {
        var i = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"))
        return i >= 0 ? path.substring(i + 1) : path
    }

    // What the preview comes to, in one line.
    function summary() {
        if (preview.done) {
            var text = qsTr("Imported stations: %n.", "", preview.importedCount)
            if (preview.skippedLines !== "")
                text += " " + qsTr("Lines left out: %1.").arg(preview.skippedLines)
            return text
        }
        if (!preview.loaded)
            return ""
        if (preview.fatal)
            return qsTr("Nothing can be imported: see the problems below.")
        var added = qsTr("Stations to add: %n", "", preview.stationCount) + ", "
                + qsTr("with keys: %n.", "", preview.keyCount)
        if (preview.problemCount > 0)
            added += " " + qsTr("Lines with problems: %n.", "", preview.skippedCount)
        if (preview.checkErrorCount > 0)
            added += " " + qsTr("The project check will find %n error(s) in them.", "", preview.checkErrorCount)
        return added
    }

    Column {
        id: head
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 6

        Row {
            width: parent.width
            spacing: 10
            Column {
                width: parent.width - chooseButton.width - 10
                spacing: 4
                Label {
                    objectName: "importStationsFile"
                    width: parent.width
                    elide: Text.ElideMiddle
                    text: qsTr("Stations file: %1").arg(preview.stationsPath !== ""
                                                          ? importWindow.fileName(preview.stationsPath) : "—")
                }
                Label {
                    objectName: "importKeysFile"
                    width: parent.width
                    elide: Text.ElideMiddle
                    color: preview.keysPath !== "" ? Theme.okColor : Theme.secondaryTextColor
                    text: preview.keysPath !== ""
                          ? qsTr("Keys file: %1").arg(importWindow.fileName(preview.keysPath))
                          : qsTr("Keys file: none; each station takes its model's keys")
                }
            }
            Button {
                id: chooseButton
                objectName: "importChooseButton"
                text: qsTr("Choose files...")
                onClicked: FileDialogs.open(chooseDialog)
            }
        }

        Label {
            objectName: "importSummary"
            width: parent.width
            wrapMode: Text.Wrap
            font.bold: true
            color: preview.fatal && !preview.done ? Theme.badColor : Theme.okColor
            text: importWindow.summary()
        }

        // A file that is not UTF-8 is shown as Windows-1251, and read so only
        // once the user has seen the names come out right.
        Rectangle {
            objectName: "importEncodingNotice"
            visible: preview.windows1251 && !preview.done
            width: parent.width
            height: visible ? encodingColumn.implicitHeight + 12 : 0
            color: Theme.panelColor
            border.color: Theme.warningColor
            Column {
                id: encodingColumn
                x: 8
                y: 6
                width: parent.width - 16
                spacing: 2
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    color: Theme.warningColor
                    text: qsTr("The file is not in UTF-8. It is shown here as Windows-1251 (Cyrillic): check that "
                               + "the names below read right.")
                }
                CheckBox {
                    objectName: "importEncodingConfirm"
                    text: qsTr("The names read right: import it as Windows-1251")
                    checked: preview.windows1251Confirmed
                    onToggled: preview.windows1251Confirmed = checked
                }
            }
        }
    }

    SplitView {
        id: lists
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: head.bottom
        anchors.bottom: buttons.top
        anchors.margins: 10
        orientation: Qt.Vertical

        TableList {
            objectName: "importStationsList"
            SplitView.fillHeight: true
            SplitView.minimumHeight: 120
            heading: preview.done ? qsTr("Added") : qsTr("To be added")
            model: preview.stations
            emptyText: preview.loaded && !preview.done ? qsTr("Nothing to add.") : ""
            columns: [
                { "role": "line", "title": qsTr("Line"), "width": 60 },
                { "role": "id", "title": qsTr("Identifier"), "width": 140 },
                { "role": "name", "title": qsTr("Name"), "width": 220 },
                { "role": "ip", "title": qsTr("Address"), "width": 140 },
                { "role": "mask", "title": qsTr("Mask"), "width": 140 },
                { "role": "gateway", "title": qsTr("Gateway"), "width": 140 },
                { "role": "keyTable", "title": qsTr("Key table"), "width": 120 },
                { "role": "keys", "title": qsTr("Keys"), "width": 60 }
            ]
        }

        TableList {
            objectName: "importProblemsList"
            SplitView.preferredHeight: 220
            SplitView.minimumHeight: 100
            heading: qsTr("Problems")
            model: preview.problems
            emptyText: preview.loaded ? qsTr("No problems.") : ""
            columns: [
                { "role": "file", "title": qsTr("File"), "width": 90 },
                { "role": "line", "title": qsTr("Line"), "width": 60 },
                { "role": "column", "title": qsTr("Column"), "width": 120 },
                { "role": "text", "title": qsTr("Problem"), "width": -1 }
            ]
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 10

        Button {
            objectName: "importValidButton"
            text: qsTr("Import valid lines only")
            enabled: preview.canImportValid
            onClicked: preview.importValid()
        }
        Button {
            objectName: "importAllButton"
            text: qsTr("Import")
            enabled: preview.canImportAll
            highlighted: enabled
            Accessible.defaultButton: true
            onClicked: preview.importAll()
        }
        Button {
            objectName: "importCloseButton"
            text: preview.done ? qsTr("Close") : qsTr("Cancel")
            onClicked: importWindow.close()
        }
    }

    // A list of text rows under a heading and a row of column titles; a
    // column of width -1 takes the rest of the width. Problems are red,
    // notices in the secondary colour.
    component TableList: Item {
        id: table
        property string heading: ""
        property string emptyText: ""
        property var columns: []
        property alias model: view.model

        Label {
            id: headingLabel
            text: table.heading + (view.count > 0 ? " (" + view.count + ")" : "")
            font.bold: true
            font.pixelSize: Theme.headingPixelSize
        }
        Rectangle {
            id: titles
            anchors.top: headingLabel.bottom
            anchors.topMargin: 4
            width: parent.width
            height: 28
            color: Theme.barColor
            border.color: Theme.okColor
            Row {
                x: 6
                height: parent.height
                Repeater {
                    model: table.columns
                    Label {
                        width: table.columnWidth(modelData)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.bold: true
                        text: modelData.title
                    }
                }
            }
        }
        function columnWidth(c) {
            if (c.width >= 0)
                return c.width
            var used = 0
            for (var i = 0; i < columns.length; ++i)
                used += columns[i].width >= 0 ? columns[i].width : 0
            return Math.max(120, table.width - used - 30)
        }
        Rectangle {
            anchors.top: titles.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            color: Theme.panelColor
            border.color: Theme.okColor
            ListView {
                id: view
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                delegate: Row {
                    id: row
                    x: 5
                    height: Math.max(26, cells.height)
                    readonly property var values: model
                    readonly property int rowIndex: index
                    Row {
                        id: cells
                        Repeater {
                            model: table.columns
                            Label {
                                objectName: table.objectName + "." + modelData.role + "." + row.rowIndex
                                width: table.columnWidth(modelData)
                                topPadding: 4
                                bottomPadding: 4
                                rightPadding: 6
                                wrapMode: modelData.width < 0 ? Text.Wrap : Text.NoWrap
                                elide: modelData.width < 0 ? Text.ElideNone : Text.ElideRight
                                maximumLineCount: modelData.width < 0 ? 3 : 1
                                textFormat: Text.PlainText
                                color: row.values.kind === "problem" || row.values.kind === "checkError"
                                       ? Theme.badColor
                                       : row.values.kind === "notice" || row.values.kind === "checkWarning"
                                         ? Theme.secondaryTextColor : Theme.okColor
                                text: {
                                    var value = row.values[modelData.role]
                                    if (modelData.role === "file")
                                        return value === "keys" ? qsTr("keys")
                                             : value === "check" ? qsTr("check") : qsTr("stations")
                                    return value === undefined ? "" : Theme.keepTogether(String(value).replace(/\n/g, " ⏎ "))
                                }
                            }
                        }
                    }
                }
                Label {
                    anchors.centerIn: parent
                    visible: view.count === 0
                    color: Theme.secondaryTextColor
                    text: table.emptyText
                }
            }
        }
    }
}
