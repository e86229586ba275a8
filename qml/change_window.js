// Creates and destroys the changes dialog (change_window.qml); flag tells whether it answers a close
// request, pendingAction (optional) what runs once the changes are saved or discarded.
.import "documents.js" as Documents

var component = null
var createdObject = null

function createChangeWindowObject(root, flag, pendingAction) {
    component = Qt.createComponent("change_window.qml")
    var properties = { flagCloseWindow: flag }
    if (pendingAction) {
        properties.discarding = true
        properties.pendingAction = pendingAction
    }
    createdObject = Documents.instantiate(component, root, properties)
    Documents.centreOver(createdObject, root, 0)
    return createdObject
}

function deleteChangeWindowObject() {
    createdObject = Documents.release(createdObject)
}
