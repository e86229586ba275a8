// Creates and destroys the programmer window (programmer_window.qml).
.import "documents.js" as Documents

var component = null
var createdObject = null

function createProgrammerWindowObject(root) {
    component = Qt.createComponent("programmer_window.qml")
    createdObject = Documents.instantiate(component, root, {})
    return createdObject
}

function deleteProgrammerWindowObject() {
    createdObject = Documents.release(createdObject)
}
