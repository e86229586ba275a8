import QtQuick 2.15
import QtQuick.Controls 2.15

import "project_field.js" as ProjectField

// A field of the station editor; its border shows whether the value is
// valid. Its edits are steps of the project's history (project_field.js).
TextField {
    property color borderColor: Theme.okColor

    width: 200
    height: 40
    font.bold: true
    font.pointSize: Theme.pointSize
    selectByMouse: true
    onActiveFocusChanged: ProjectField.focusChanged(activeFocus)
    Keys.onPressed: ProjectField.keyPressed(event)
    background: Rectangle {
        color: Theme.panelColor
        border.width: 1
        border.color: parent.borderColor
    }
}
