// Creates the message windows that report a project file that could not be
// loaded or saved. Each window destroys itself when the user closes it.
.import "documents.js" as Documents

var component = null

function createMessageWindowObject(root, heading, path, reason) {
    component = Qt.createComponent("message_window.qml")
    var window = Documents.instantiate(component, root, { heading: heading, path: path, reason: reason })
    Documents.centreOver(window, root, 0)
    return window
}
