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
