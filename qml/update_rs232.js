// Creates and destroys the RS232 window (update_rs232.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createUpdateRs232Object(root) {
    component = Qt.createComponent("update_rs232.qml")
    createdObject = Documents.instantiate(component, root, {})
    return createdObject
}

function deleteUpdateRs232Object() {
    createdObject = Documents.release(createdObject)
}
