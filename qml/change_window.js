// Creates and destroys the changes dialog (change_window.qml); flag tells whether it answers a close request.
.import "documents.js" as Documents

var component = null
var createdObject = null

function createChangeWindowObject(root, flag) {
    component = Qt.createComponent("change_window.qml")
    createdObject = Documents.instantiate(component, root, { flagCloseWindow: flag })
    Documents.centreOver(createdObject, root, 0)
    return createdObject
}

function deleteChangeWindowObject() {
    createdObject = Documents.release(createdObject)
}
