// The open project beside another project file, the saved file or the
// conflicts file of a merge: the changes grouped by station, each field with
// its value on both sides. A row, a station (group) or everything is taken
// into the open project, each as one step of Edit > Undo; a double click (or
// Enter) shows the station and key in the editor. The list is the core's
// (ProjectCompare); this window only shows it.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Configurator 1.0

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: compareWindow
    objectName: "compareWindow"

    // What to compare with, set by the menu: a file URL, or the saved file.
    property string file: ""
    property bool withSaved: false

    readonly property string otherName: compare.source === "saved" ? qsTr("Saved file")
                                        : compare.source === "conflicts" ? qsTr("Theirs")
                                        : fileName(compare.otherPath)
    readonly property bool hasRow: changeList.currentIndex >= 0 && changeList.currentIndex < changeList.count
    readonly property string currentLevel: hasRow && changeList.currentItem ? changeList.currentItem.level : ""

    title: compare.source === "" ? qsTr("Compare")
           : compare.source === "saved" ? qsTr("Compare with the saved file")
           : qsTr("Compare with %1").arg(fileName(compare.otherPath))
    width: 1100
    height: 700
    minimumWidth: 640
    minimumHeight: 400
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(compareWindow)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textPixelSize

    Component.onCompleted: {
        Documents.placeOverOwner(compareWindow, 0)
        start()
    }

    function start() {
        if (withSaved)
            compare.compareWithSaved()
        else if (file !== "")
            compare.compareWithFile(file)
        changeList.currentIndex = changeList.count > 0 ? 0 : -1
    }

    function fileName(path) {
        var i = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"))
        return i >= 0 ? path.substring(i + 1) : path
    }

    function summary() {
        if (compare.source === "")
            return ""
        if (compare.changeCount === 0)
            return compare.source === "saved" ? qsTr("No changes since the project was loaded or saved.")
                 : compare.source === "conflicts" ? qsTr("The project holds theirs for every conflict of the file.")
                 : qsTr("The projects are the same.")
        var counts = qsTr("Changes: %n", "", compare.changeCount) + ", "
                + qsTr("in stations and groups: %n.", "", compare.recordCount)
        return compare.source === "conflicts"
                ? qsTr("The merged project keeps ours; take theirs where it is right.") + " " + counts : counts
    }

    // Takes, keeping the list at the same place.
    function takeWith(action) {
        var keep = changeList.currentIndex
        action(keep)
        changeList.currentIndex = Math.min(Math.max(keep, 0), changeList.count - 1)
        if (changeList.currentIndex >= 0)
            changeList.positionViewAtIndex(changeList.currentIndex, ListView.Contain)
    }
    function takeRow() {
        if (hasRow)
            takeWith(function(row) { compare.take(row) })
    }
    function takeRecord() {
        if (hasRow)
            takeWith(function(row) { compare.takeRecord(row) })
    }
    function takeAll() {
        takeWith(function(row) { compare.takeAll() })
    }

    function kindColour(kind) {
        switch (kind) {
        case "added": return Theme.fixedKeyColor
        case "removed": return Theme.badColor
        case "moved": return Theme.secondaryTextColor
        default: return Theme.warningColor
        }
    }

    ProjectCompare {
        id: compare
        objectName: "projectCompare"
        project: appCore ? appCore.project : null
    }

    FileChooser {
        id: otherDialog
        owner: compareWindow
        dialogName: "compareOtherDialog"
        title: qsTr("Compare with")
        selectExisting: true
        nameFilters: [qsTr("Projects and conflicts (*.json *.conflicts)"), qsTr("All files (*)")]
        onAccepted: {
            compareWindow.withSaved = false
            compareWindow.file = String(fileUrl)
            compareWindow.start()
        }
    }

    header: Rectangle {
        objectName: "compareBar"
        color: Theme.panelColor
        implicitHeight: headColumn.implicitHeight
        ColumnLayout {
            id: headColumn
            width: parent.width
            spacing: 4
            Flow {
                Layout.fillWidth: true
                Layout.margins: 6
                spacing: 6
                Button {
                    objectName: "compareTake"
                    text: qsTr("Take")
                    enabled: compareWindow.hasRow
                    onClicked: compareWindow.takeRow()
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: qsTr("Take the chosen change into the project (Space)")
                }
                Button {
                    objectName: "compareTakeRecord"
                    text: compareWindow.currentLevel === "group" || compareWindow.currentLevel === "member"
                          ? qsTr("Take group") : qsTr("Take station")
                    enabled: compareWindow.hasRow
                    onClicked: compareWindow.takeRecord()
                }
                Button {
                    objectName: "compareTakeAll"
                    text: qsTr("Take all")
                    enabled: compare.changeCount > 0
                    onClicked: compareWindow.takeAll()
                }
                Button {
                    objectName: "compareChoose"
                    text: qsTr("Compare with…")
                    onClicked: otherDialog.open()
                }
                Button {
                    objectName: "compareWithSaved"
                    text: qsTr("Compare with the saved file")
                    onClicked: {
                        compareWindow.withSaved = true
                        compareWindow.start()
                    }
                }
            }
            Label {
                objectName: "compareSummary"
                // An empty list says it in its middle.
                visible: compare.changeCount > 0
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                text: compareWindow.summary()
                wrapMode: Text.Wrap
                font.bold: true
            }
            Label {
                objectName: "compareError"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.bottomMargin: 4
                visible: text !== ""
                text: compare.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.badColor
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The three columns: what changed, this project's value, the other's.
        Rectangle {
            Layout.fillWidth: true
            height: headRow.implicitHeight + 8
            color: Theme.panelColor
            RowLayout {
                id: headRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 16
                spacing: 8
                Label {
                    Layout.preferredWidth: changeList.subjectWidth
                    // What taking the row does to the open project.
                    text: qsTr("Change when taken")
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    Layout.preferredWidth: changeList.valueWidth
                    text: qsTr("This project")
                    font.bold: true
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "compareOtherTitle"
                    Layout.fillWidth: true
                    text: compareWindow.otherName
                    font.bold: true
                    elide: Text.ElideMiddle
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.okColor
                opacity: 0.3
            }
        }

        ListView {
            id: changeList
            objectName: "compareList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: compare.changes
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            focus: true
            // Rows leaving the view are used again for those coming in: a
            // page of 10,000 changes costs no new delegates.
            reuseItems: true
            // Fixed widths for the rows' columns: each delegate lays out alike.
            readonly property real rowWidth: width - (scrollBar.visible ? scrollBar.width : 0)
            readonly property real subjectWidth: Math.max(160, rowWidth * 0.34 - 12)
            readonly property real valueWidth: Math.max(140, (rowWidth - subjectWidth) / 2 - 16)

            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                objectName: "compareScrollBar"
                policy: changeList.contentHeight > changeList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Keys.onReturnPressed: compare.show(currentIndex)
            Keys.onEnterPressed: compare.show(currentIndex)
            Keys.onSpacePressed: compareWindow.takeRow()
            Accessible.role: Accessible.List
            Accessible.name: compareWindow.title
            Accessible.description: qsTr("Space takes the chosen change into the project")

            section.property: "section"
            section.criteria: ViewSection.FullString
            section.delegate: Rectangle {
                objectName: "compareSection"
                width: changeList.width
                height: sectionText.implicitHeight + 8
                color: Theme.barColor
                Text {
                    id: sectionText
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    width: parent.width - 12
                    // "3|CID 104  Post 4": the title follows the "|". Names
                    // come from the project: shown as they are, never as markup.
                    text: section.substring(section.indexOf("|") + 1)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.textPixelSize
                    font.bold: true
                }
            }

            delegate: Rectangle {
                id: row
                objectName: "compareRow" + index
                readonly property string level: model.level
                width: changeList.rowWidth
                height: rowLayout.implicitHeight + 6
                color: ListView.isCurrentItem ? Theme.selectionColor : Theme.panelColor
                Accessible.role: Accessible.ListItem
                Accessible.name: [model.subject, model.ours !== "" ? model.ours : "—",
                                  model.other !== "" ? model.other : "—"].join(", ")
                Accessible.description: model.note
                Accessible.selected: ListView.isCurrentItem

                Rectangle {
                    width: 4
                    height: parent.height
                    color: compareWindow.kindColour(model.kind)
                }

                Column {
                    id: rowLayout
                    x: 12
                    y: 3
                    width: parent.width - 16
                    Row {
                        spacing: 8
                        Text {
                            objectName: "compareSubject"
                            width: changeList.subjectWidth
                            text: model.subject
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.messagePixelSize
                        }
                        Text {
                            objectName: "compareOurs"
                            width: changeList.valueWidth
                            text: model.ours !== "" ? model.ours : "—"
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.messagePixelSize
                        }
                        Text {
                            objectName: "compareOther"
                            width: changeList.valueWidth
                            text: model.other !== "" ? model.other : "—"
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Theme.messagePixelSize
                        }
                    }
                    Text {
                        objectName: "compareNote"
                        visible: model.note !== ""
                        width: parent.width
                        text: model.note
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.secondaryTextColor
                        font.pixelSize: Theme.smallPixelSize
                        font.italic: true
                    }
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.barColor
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        changeList.currentIndex = index
                        changeList.forceActiveFocus()
                    }
                    onDoubleClicked: {
                        changeList.currentIndex = index
                        compare.show(index)
                    }
                }
            }

            Label {
                objectName: "compareEmpty"
                anchors.centerIn: parent
                visible: changeList.count === 0 && compare.source !== ""
                text: compareWindow.summary()
                color: Theme.secondaryTextColor
            }
        }
    }
}
