// What every field of the project does besides its own edit: its visit is
// one step of the project's history, ended when the field loses the focus
// or on Enter; and the undo keys undo and redo the project's steps (a text
// field would otherwise take Ctrl+Z for its own text).

function focusChanged(activeFocus) {
    if (!activeFocus)
        appCore.history.endFieldVisit()
}

// For Keys.onPressed: true when the key was taken.
function keyPressed(event) {
    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
        appCore.history.endFieldVisit()
        event.accepted = false // the field goes on to finish its edit
        return false
    }
    var modifiers = event.modifiers & (Qt.ControlModifier | Qt.ShiftModifier | Qt.AltModifier | Qt.MetaModifier)
    var undo = event.key === Qt.Key_Z && modifiers === Qt.ControlModifier
    var redo = (event.key === Qt.Key_Z && modifiers === (Qt.ControlModifier | Qt.ShiftModifier))
        || (event.key === Qt.Key_Y && modifiers === Qt.ControlModifier)
    if (undo)
        appCore.history.undo()
    else if (redo)
        appCore.history.redo()
    event.accepted = undo || redo
    return event.accepted
}
