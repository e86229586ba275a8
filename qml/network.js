// Creates and destroys the network window (network.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createNetworkObject(root) {
    component = Qt.createComponent("network.qml")
    createdObject = Documents.instantiate(component, root, {})
    return createdObject
}

function deleteNetworkObject() {
    createdObject = Documents.release(createdObject)
}
