// Creates the status windows. Each stands until the user closes it, so the
// delete function has nothing to do. Several can stand open at once: each is
// set a little lower and to the right of the one before, so none hides another.
.import "documents.js" as Documents

var component = null
var createdObject = null
var createdCount = 0

function createStatusWindowObject(root, idStr, str) {
    component = Qt.createComponent("status_window.qml")
    createdObject = Documents.instantiate(component, root, { nameId: idStr, statusStr: str })
    Documents.centreOver(createdObject, root, 30 * (createdCount++ % 8))
    return createdObject
}

function deleteStatusWindowObject() {
}
