// Creates the status windows. Each stands until the user closes it, so the
// delete function has nothing to do.
.import "documents.js" as Documents

var component = null
var createdObject = null

function createStatusWindowObject(root, idStr, str) {
    component = Qt.createComponent("status_window.qml")
    createdObject = Documents.instantiate(component, root, { nameId: idStr, statusStr: str })
    return createdObject
}

function deleteStatusWindowObject() {
}
