import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

import "project_field.js" as ProjectField

// A field of the station editor; its border shows whether the value is
// valid, a ring around it that the keyboard is in it. Its edits are steps of
// the project's history (project_field.js). Return finishes the edit and
// moves on to the next field in reading order (moveOn), rather than leaving
// the keyboard nowhere; a field the keyboard reaches has its text selected.
TextField {
    id: field
    property color borderColor: Theme.okColor
    // What a screen reader calls the field (its label's text).
    property string label: ""

    // The keyboard goes to the next field; losing it finishes this edit.
    function moveOn() {
        var next = nextItemInFocusChain(true)
        if (next && next !== field)
            next.forceActiveFocus()
        else
            focus = false
    }

    width: 200
    height: 40
    font.bold: true
    font.pointSize: Theme.pointSize
    selectByMouse: true
    Accessible.name: label
    Accessible.description: Qt.colorEqual(borderColor, Theme.badColor) ? qsTr("not valid") : ""
    // Lost to no other item (another window came up and went): given back,
    // it is the user's place still, not a field reached anew.
    property bool leftWithWindow: false
    onActiveFocusChanged: {
        // Reached from the keyboard, the text is selected: what is typed replaces it.
        if (!activeFocus) {
            // Gone to no other item (its window lost the keyboard a moment).
            var w = Window.window
            leftWithWindow = !w || !w.active || w.activeFocusItem === null || w.activeFocusItem === w.contentItem
        }
        else if (focusReason !== Qt.MouseFocusReason && focusReason !== Qt.ActiveWindowFocusReason && !leftWithWindow)
            selectAll()
        if (activeFocus)
            leftWithWindow = false
        ProjectField.focusChanged(activeFocus)
    }
    Keys.onPressed: ProjectField.keyPressed(event)
    background: Rectangle {
        color: Theme.panelColor
        border.width: 1
        border.color: parent.borderColor
        FocusRing {
            anchors.margins: -Theme.focusWidth
            shown: field.activeFocus
        }
    }
}
