// Creates and destroys the station navigator (subscriber_navigation.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createSubscriberWindowObject(root) {
    component = Qt.createComponent("subscriber_navigation.qml")
    createdObject = Documents.instantiate(component, root, {})
    return createdObject
}

function deleteSubscriberNavigationObject() {
    createdObject = Documents.release(createdObject)
}
