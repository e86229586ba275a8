import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15

// What the three assignment pickers share: a list of identifiers and names
// asked from the core, one selection, "Ok" and "Cancel". A picker document
// sets its size and title, asks for its list in onListRequested and hands
// the choice on in onChosen.
Window {
    id: picker

    property string nameTitle: ""
    property int currentRow: -1

    // Rows are taken only while this picker's own request runs: the core
    // delivers them synchronously, and every open picker hears every row.
    property bool requesting: false

    signal listRequested()
    signal chosen(string identifier)

    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Theme.fixedWindowFlags
    title: nameTitle
    visible: true

    ListModel {
        id: listModelAssignment
    }

    function select(row) {
        if (currentRow >= 0 && currentRow < listModelAssignment.count)
            listModelAssignment.setProperty(currentRow, "borderSize", 1)
        currentRow = row
        listModelAssignment.setProperty(row, "borderSize", 2)
        var item = listModelAssignment.get(row)
        title = item.nameOfAssignment + " " + item.nameStation
    }

    function confirm() {
        if (currentRow >= 0 && currentRow < listModelAssignment.count)
            chosen(listModelAssignment.get(currentRow).nameOfAssignment)
        close()
    }

    function cancel() {
        if (currentRow >= 0 && currentRow < listModelAssignment.count)
            listModelAssignment.setProperty(currentRow, "borderSize", 1)
        currentRow = -1
        title = nameTitle
    }

    Connections {
        target: appCore
        function onListOfStationsAndGroups(itemForAdding, nameStationAdding) {
            if (requesting)
                listModelAssignment.append({ "nameOfAssignment": itemForAdding, "nameStation": nameStationAdding,
                                             "borderSize": 1 })
        }
    }

    Connections {
        target: appCore ? appCore.history : null
        // An undo or redo may have changed the stations and groups: an open
        // picker lists them again, on the same choice where it is still there.
        function onHistoryStepApplied() {
            if (picker.visible)
                refill()
        }
    }

    function refill() {
        var chosen = currentRow >= 0 && currentRow < listModelAssignment.count
            ? listModelAssignment.get(currentRow).nameOfAssignment : ""
        listModelAssignment.clear()
        if (chosen !== "")
            title = nameTitle
        currentRow = -1
        requesting = true
        listRequested()
        requesting = false
        for (var row = 0; chosen !== "" && row < listModelAssignment.count; ++row) {
            if (listModelAssignment.get(row).nameOfAssignment === chosen) {
                select(row)
                break
            }
        }
    }

    Component.onCompleted: refill()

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
        model: listModelAssignment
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
