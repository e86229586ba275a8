import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import Configurator 1.0

// What the three assignment pickers share: a list of identifiers and names
// (the core's model of the project's stations and groups), one selection,
// "Ok" and "Cancel". A picker document sets its size and title, asks for its
// list in onListRequested and hands the choice on in onChosen.
//
// From the keyboard: the filter field above the list has the focus when
// the picker opens, and typing there keeps the rows whose identifier or
// name hold every word typed; Up, Down, Page Up and Page Down choose a row,
// Return takes it (the first row found when none is chosen), Escape closes
// the picker without a choice.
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
    WordFilterProxy {
        id: foundRows
        objectName: "pickerRows"
        sourceModel: assignmentRows
        roles: ["nameOfAssignment", "nameStation"]
        filterText: filterField.text
        // After the rows have followed the text.
        onFilterTextChanged: picker.filterChanged()
    }
    CurrentRowProxy {
        id: assignmentSelection
        sourceModel: foundRows
    }

    function identifierAt(row) {
        return foundRows.textAt(row, "nameOfAssignment")
    }

    function showTitle() {
        title = currentRow >= 0 ? identifierAt(currentRow) + " " + foundRows.textAt(currentRow, "nameStation")
                                : nameTitle
    }

    // What is typed finds: the first row found is chosen, for Return.
    function filterChanged() {
        if (filterField.text.trim() !== "" && foundRows.count > 0)
            select(0)
        else
            cancel()
    }

    function moveChoice(by) {
        if (foundRows.count === 0)
            return
        var row = currentRow < 0 ? (by > 0 ? 0 : foundRows.count - 1)
                                 : Math.max(0, Math.min(currentRow + by, foundRows.count - 1))
        select(row)
        assignmentView.positionViewAtIndex(row, ListView.Contain)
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
        case Qt.Key_Enter: confirm(); break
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
        currentRow = row
        showTitle()
    }

    function confirm() {
        if (currentRow >= 0 && currentRow < foundRows.count)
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
        Keys.onPressed: pickerKeyPressed(event)
    }

    ListView {
        id: assignmentView
        objectName: "assignmentView"
        y: filterField.y + filterField.height + 4
        width: picker.width
        height: picker.height - 55 - y
        clip: true
        model: assignmentSelection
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
