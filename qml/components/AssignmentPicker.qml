import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15

// What the three assignment pickers share: a list of identifiers and names
// asked from the core, one selection, "Ok" and "Cancel". A picker document
// sets its size and title, asks for its list in onListRequested and hands
// the choice on in onChosen.
//
// From the keyboard: the filter field above the list has the focus when
// the picker opens, and typing there keeps the rows whose identifier or
// name hold the text; Up, Down, Page Up and Page Down choose a row, Return
// takes it (the first row found when none is chosen), Escape closes the
// picker without a choice.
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
    // Every row of the list, as asked for; the model shows those the filter keeps.
    property var allRows: []
    property alias filterText: filterField.text

    function keeps(row, words) {
        var text = (row.nameOfAssignment + " " + row.nameStation).toLowerCase()
        for (var i = 0; i < words.length; ++i)
            if (text.indexOf(words[i]) < 0)
                return false
        return true
    }

    function applyFilter() {
        var words = filterField.text.toLowerCase().split(/\s+/).filter(function(word) { return word !== "" })
        var shown = words.length === 0 ? allRows : allRows.filter(function(row) { return keeps(row, words) })
        if (currentRow >= 0)
            title = nameTitle
        currentRow = -1
        listModelAssignment.clear()
        listModelAssignment.append(shown.map(function(row) {
            return { "nameOfAssignment": row.nameOfAssignment, "nameStation": row.nameStation, "borderSize": 1 }
        }))
        // What is typed finds: Return takes the first row found.
        if (words.length > 0 && listModelAssignment.count > 0)
            select(0)
    }

    function moveChoice(by) {
        if (listModelAssignment.count === 0)
            return
        var row = currentRow < 0 ? (by > 0 ? 0 : listModelAssignment.count - 1)
                                 : Math.max(0, Math.min(currentRow + by, listModelAssignment.count - 1))
        select(row)
        assignmentView.positionViewAtIndex(row, ListView.Contain)
    }

    function confirmFromKeyboard() {
        if (currentRow < 0 && listModelAssignment.count > 0 && filterField.text.trim() !== "")
            select(0)
        confirm()
    }

    // The keys of the filter field and of the list.
    function pickerKeyPressed(event) {
        var page = Math.max(1, Math.floor(assignmentView.height / 40) - 1)
        switch (event.key) {
        case Qt.Key_Up: moveChoice(-1); break
        case Qt.Key_Down: moveChoice(1); break
        case Qt.Key_PageUp: moveChoice(-page); break
        case Qt.Key_PageDown: moveChoice(page); break
        case Qt.Key_Return:
        case Qt.Key_Enter: confirmFromKeyboard(); break
        case Qt.Key_Escape: close(); break
        default:
            event.accepted = false
            return
        }
        event.accepted = true
    }

    // The window the picker was opened from takes the keyboard back.
    onClosing: if (transientParent) transientParent.requestActivate()
    onActiveChanged: if (active && !filterField.activeFocus && !assignmentView.activeFocus) filterField.forceActiveFocus()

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
                allRows.push({ "nameOfAssignment": itemForAdding, "nameStation": nameStationAdding })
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
        if (chosen !== "")
            title = nameTitle
        currentRow = -1
        allRows = []
        requesting = true
        listRequested()
        requesting = false
        applyFilter()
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
        Accessible.ignored: true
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
            Accessible.ignored: true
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
            Accessible.ignored: true
        }
    }

    TextField {
        id: filterField
        objectName: "pickerFilter"
        x: 4
        y: 4
        width: picker.width - 8
        height: 36
        focus: true
        selectByMouse: true
        placeholderText: qsTr("Type to find an identifier or a name")
        Accessible.name: qsTr("Find")
        Accessible.searchEdit: true
        onTextChanged: applyFilter()
        Keys.onPressed: pickerKeyPressed(event)
    }

    ListView {
        id: assignmentView
        objectName: "assignmentView"
        y: filterField.y + filterField.height + 4
        width: picker.width
        height: picker.height - 55 - y
        clip: true
        model: listModelAssignment
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ListScrollBar {}
        activeFocusOnTab: true
        Keys.onPressed: {
            pickerKeyPressed(event)
            // A character typed in the list goes on in the filter.
            if (!event.accepted && event.text.length === 1 && event.text.charCodeAt(0) >= 32
                    && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                filterField.forceActiveFocus()
                filterField.insert(filterField.cursorPosition, event.text)
                event.accepted = true
            }
        }
        Accessible.role: Accessible.List
        Accessible.name: picker.nameTitle
        FocusRing { shown: assignmentView.activeFocus }

        delegate: Item {
            objectName: "assignmentRow" + index
            width: assignmentView.width
            height: 40
            Accessible.role: Accessible.ListItem
            Accessible.name: model.nameOfAssignment + ", " + model.nameStation
            Accessible.selectable: true
            Accessible.selected: index === picker.currentRow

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
        Accessible.description: qsTr("Takes the chosen row")
    }

    Button {
        objectName: "cancelButton"
        x: picker.width - width - 5
        y: picker.height - height - 5
        text: qsTr("Cancel")
        onClicked: cancel()
        Accessible.description: qsTr("Clears the choice")
    }
}
