// Creates and destroys the menu bar (main_menu.qml) with its language state.
.import "documents.js" as Documents

var component = null
var createdObject = null

function createMainMenuObject(root, langState) {
    component = Qt.createComponent("main_menu.qml")
    createdObject = Documents.instantiate(component, root, { langCurrentStatte: langState })
    return createdObject
}

function deleteMainMenuObject() {
    createdObject = Documents.release(createdObject)
}
