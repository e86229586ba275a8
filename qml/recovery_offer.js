// Creates and destroys the offer of unsaved changes an earlier run left
// (recovery_offer.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createRecoveryOfferObject(root) {
    component = Qt.createComponent("recovery_offer.qml")
    createdObject = Documents.instantiate(component, root, {})
    Documents.centreOver(createdObject, root, 0)
    return createdObject
}

// Destroys this offer's window (closed by now), and forgets it when it is
// the one remembered.
function deleteRecoveryOfferObject(object) {
    if (object === createdObject)
        createdObject = null
    Documents.release(object)
}

function recoveryOfferObject() {
    return createdObject
}
