// Creates and destroys the groups editor (groups.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createGroupsObject(root) {
    component = Qt.createComponent("groups.qml")
    createdObject = Documents.instantiate(component, root, {})
    return createdObject
}

function deleteGroupsObject() {
    createdObject = Documents.release(createdObject)
}
