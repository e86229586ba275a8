import QtQuick 2.15

import "project_field.js" as ProjectField

// An editable cell of a table row. A press anywhere on the cell is announced
// (the row it belongs to becomes current) and still reaches the text. Its
// edits are steps of the project's history (project_field.js).
Rectangle {
    id: cell

    property alias text: input.text
    property alias readOnly: input.readOnly
    property alias textColor: input.color
    // A long text shows its beginning unless it is being edited.
    property bool startShownUnlessEditing: false

    signal cellPressed()
    // The same press with its keyboard modifiers and button, for the row
    // selection; a right press opens the table's menu and stays here.
    signal cellPressedWith(int modifiers, int button)
    signal editingFinished()

    function giveUpFocus() {
        input.focus = false
    }

    height: 40
    color: Theme.panelColor
    border.color: Theme.okColor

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
        onActiveFocusChanged: ProjectField.focusChanged(activeFocus)
        Keys.onPressed: ProjectField.keyPressed(event)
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
}
