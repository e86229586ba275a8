import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import Configurator 1.0

// What the three assignment pickers share: a list of identifiers and names
// (the core's model of the project's stations and groups), one selection,
// "Ok" and "Cancel". A picker document sets its size and title, asks for its
// list in onListRequested and hands the choice on in onChosen.
Window {
    id: picker

    property string nameTitle: ""
    // Groups after the stations (the key picker).
    property alias withGroups: assignmentRows.withGroups
    property alias currentRow: assignmentSelection.currentRow

    signal listRequested()
    signal chosen(string identifier)

    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Theme.fixedWindowFlags
    title: nameTitle
    visible: true

    // The project's stations (and groups) as the core holds them: it
    // follows every change of the project while the picker is open, and the
    // selection stays on its row as rows come and go before it.
    AssignmentListModel {
        id: assignmentRows
        project: appCore ? appCore.project : null
    }
    CurrentRowProxy {
        id: assignmentSelection
        sourceModel: assignmentRows
    }

    function identifierAt(row) {
        return assignmentRows.textAt(row, "nameOfAssignment")
    }

    function showTitle() {
        title = currentRow >= 0 ? identifierAt(currentRow) + " " + assignmentRows.textAt(currentRow, "nameStation")
                                : nameTitle
    }

    function select(row) {
        currentRow = row
        showTitle()
    }

    function confirm() {
        if (currentRow >= 0 && currentRow < assignmentRows.count)
            chosen(identifierAt(currentRow))
        close()
    }

    function cancel() {
        currentRow = -1
        title = nameTitle
    }

    Connections {
        target: appCore ? appCore.history : null
        // An undo or redo may have renamed the station chosen.
        function onHistoryStepApplied() {
            if (picker.visible && currentRow >= 0)
                showTitle()
        }
    }

    Component.onCompleted: {
        currentRow = -1
        listRequested()
        assignmentRows.refresh()
    }

    component HalfField: Rectangle {
        property alias text: field.text
        width: (assignmentView.width + 1) / 2
        height: 40
        border.color: Theme.okColor
        TextInput {
            id: field
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            readOnly: true
            // A long name shows its beginning and ends in "…", as in the
            // navigator, not its last characters.
            autoScroll: false
            opacity: cut.visible ? 0 : 1
            font.pointSize: Theme.pointSize
        }
        Text {
            id: cut
            objectName: "cutText"
            anchors.fill: field
            visible: field.contentWidth > field.width
            verticalAlignment: Text.AlignVCenter
            text: field.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: field.color
            font: field.font
        }
    }

    ListView {
        id: assignmentView
        objectName: "assignmentView"
        width: picker.width
        height: picker.height - 55
        clip: true
        model: assignmentSelection
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ListScrollBar {}

        delegate: Item {
            objectName: "assignmentRow" + index
            width: assignmentView.width
            height: 40

            HalfField {
                objectName: "identifierField"
                text: model.nameOfAssignment
                border.width: model.borderSize
            }
            HalfField {
                objectName: "nameField"
                x: width - 1
                text: model.nameStation
                border.width: model.borderSize
            }
            MouseArea {
                anchors.fill: parent
                onClicked: select(index)
                onDoubleClicked: {
                    select(index)
                    confirm()
                }
            }
        }
    }

    Button {
        objectName: "okButton"
        x: 5
        y: picker.height - height - 5
        text: qsTr("Ok")
        onClicked: confirm()
    }

    Button {
        objectName: "cancelButton"
        x: picker.width - width - 5
        y: picker.height - height - 5
        text: qsTr("Cancel")
        onClicked: cancel()
    }
}
