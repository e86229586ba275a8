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

function deleteRecoveryOfferObject() {
    createdObject = Documents.release(createdObject)
}

function recoveryOfferObject() {
    return createdObject
}
