import QtQuick 2.15

import "project_field.js" as ProjectField

// An editable cell of a table row. A press anywhere on the cell is announced
// (the row it belongs to becomes current) and still reaches the text. Its
// edits are steps of the project's history (project_field.js).
//
// From the keyboard a cell is selected (the cell itself has the focus, its
// table moves the selection) or edited (its text has the focus). An edit
// begins with a press, Return, F2 or a typed key, which replaces the text;
// Escape brings back the text the edit began with; Return, Tab, Backtab, Up
// and Down end it and hand the key to the table (editLeft), which moves on.
Rectangle {
    id: cell

    property alias text: input.text
    property alias readOnly: input.readOnly
    property alias textColor: input.color
    // A long text shows its beginning unless it is being edited.
    property bool startShownUnlessEditing: false
    // The column of the cell in its table, for the table's keyboard.
    property int column: 0
    // What a screen reader calls the cell: its column and its row
    // ("Key Name of key 5").
    property string accessibleName: ""
    // Said after the value: "not valid" for a red value.
    property string accessibleState: ""
    readonly property bool editing: input.activeFocus
    // The table's selected cell, ringed while its table has the keyboard
    // (also when the cell itself cannot take the focus, as a disabled one).
    property bool selectedCell: false
    // The text when the edit began.
    property string textBefore: ""

    signal cellPressed()
    // The same press with its keyboard modifiers and button, for the row
    // selection; a right press opens the table's menu and stays here.
    signal cellPressedWith(int modifiers, int button)
    signal editingFinished()
    // The key (with its modifiers) that ended an edit from the keyboard.
    signal editLeft(int key, int modifiers)

    function giveUpFocus() {
        input.focus = false
    }

    // Starts editing; `typed`, when given, replaces the text. False when the
    // cell takes no edit (read-only, disabled).
    function startEditing(typed) {
        if (input.readOnly || !cell.enabled)
            return false
        input.forceActiveFocus()
        if (typed !== undefined && typed !== "")
            input.text = typed
        input.deselect()
        input.cursorPosition = input.text.length
        return true
    }

    height: 40
    color: Theme.panelColor
    border.color: Theme.okColor

    Accessible.role: Accessible.Cell
    Accessible.name: accessibleName
    Accessible.description: [text, accessibleState].filter(function(part) { return part !== "" }).join(", ")
    Accessible.focusable: true
    Accessible.focused: activeFocus
    Accessible.editable: !readOnly

    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        autoScroll: !cell.startShownUnlessEditing || activeFocus
        font.pointSize: Theme.pointSize
        onEditingFinished: cell.editingFinished()
        // Out of editing a text too long for the cell shows its end as "…".
        opacity: elided.visible ? 0 : 1
        Accessible.name: cell.accessibleName
        Accessible.description: cell.accessibleState
        onActiveFocusChanged: {
            if (activeFocus)
                cell.textBefore = text
            ProjectField.focusChanged(activeFocus)
        }
        Keys.onPressed: {
            switch (event.key) {
            case Qt.Key_Escape:
                if (text !== cell.textBefore)
                    text = cell.textBefore
                break
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Tab:
            case Qt.Key_Backtab:
            case Qt.Key_Up:
            case Qt.Key_Down:
                break
            default:
                ProjectField.keyPressed(event)
                return
            }
            event.accepted = true
            cell.editLeft(event.key, event.modifiers)
        }
    }
    Text {
        id: elided
        anchors.fill: input
        visible: !input.activeFocus && input.contentWidth > input.width
        verticalAlignment: Text.AlignVCenter
        text: input.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: input.color
        font: input.font
        Accessible.ignored: true
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // Only notes the press; the text field below still gets it.
        onPressed: {
            cell.cellPressed()
            cell.cellPressedWith(mouse.modifiers, mouse.button)
            mouse.accepted = mouse.button === Qt.RightButton
        }
    }
    FocusRing { shown: cell.selectedCell || cell.activeFocus || input.activeFocus }
}
