// Shared by the creation scripts: builds a run-time document under its parent
// and says clearly why when it cannot.
.pragma library

function instantiate(component, parent, properties) {
    if (component.status !== 1 /* Component.Ready */) {
        console.error("Cannot create " + component.url + ": " + component.errorString())
        return null
    }
    var object = component.createObject(parent, properties || {})
    if (object === null)
        console.error("Cannot create " + component.url)
    return object
}

// Destroys a remembered object, if any; returns the new value to remember.
function release(object) {
    if (object)
        object.destroy()
    return null
}

// Sets a new window over the middle of the window it belongs to, moved down
// and right by offset pixels, rather than wherever the desktop puts it.
function centreOver(window, owner, offset) {
    if (!window || !owner)
        return
    window.x = owner.x + (owner.width - window.width) / 2 + offset
    window.y = owner.y + (owner.height - window.height) / 2 + offset
}

// Opens a picker document as a child of a window, just below the button that
// asked for it and kept on the screen.
function openBeside(url, window, button) {
    var component = Qt.createComponent(url)
    var picker = instantiate(component, window, {})
    if (!picker)
        return null
    var at = button.mapToGlobal(0, button.height)
    var screen = picker.screen
    var width = screen && screen.desktopAvailableWidth > 0 ? screen.desktopAvailableWidth : at.x + picker.width
    var height = screen && screen.desktopAvailableHeight > 0 ? screen.desktopAvailableHeight : at.y + picker.height
    picker.x = Math.max(0, Math.min(at.x, width - picker.width))
    picker.y = Math.max(0, Math.min(at.y, height - picker.height))
    picker.requestActivate()
    return picker
}

// Sets a tool window over the middle of the window it belongs to (its
// transient parent), moved down and right by offset pixels.
function placeOverOwner(window, offset) {
    if (window && window.transientParent)
        centreOver(window, window.transientParent, offset || 0)
}

// Windows of which several stand open (verification, firmware) are set each
// a little lower and to the right of the one before.
var cascadeCount = 0
function nextCascadeOffset() {
    return 30 * (cascadeCount++ % 8)
}
