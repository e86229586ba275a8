// Creates and destroys the station editor (subscriber.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createSubscriberObject(root) {
    component = Qt.createComponent("subscriber.qml")
    createdObject = Documents.instantiate(component, root, {})
    return createdObject
}

function deleteSubscriberObject() {
    createdObject = Documents.release(createdObject)
}
