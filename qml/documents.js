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
    fitOnScreen(window)
    window.x = owner.x + (owner.width - window.width) / 2 + offset
    window.y = owner.y + (owner.height - window.height) / 2 + offset
    keepOnScreen(window)
}

// Room the desktop's frame takes around a window: its title bar above, and
// its borders.
var frameTop = 30
var frameSide = 5
var frameBottom = 10

// The offscreen platform's screen is a fixed 800 x 600 stand-in that nobody
// looks at: windows keep their designed size and place there.
function realScreen(window) {
    var screen = window ? window.screen : null
    return Qt.platform.pluginName !== "offscreen" && screen && screen.desktopAvailableWidth > 0
            && screen.desktopAvailableHeight > 0 ? screen : null
}

// Where and how large a window of the given geometry may be on a screen
// whose free area is screenWidth x screenHeight: a window larger than the
// screen (a 1366 x 768 laptop) is made to fit it, title bar included, and one
// placed partly off it (a cascade, a large owner) is brought back inside.
function fittedGeometry(x, y, width, height, screenWidth, screenHeight) {
    var w = Math.min(width, screenWidth - 2 * frameSide)
    var h = Math.min(height, screenHeight - frameTop - frameBottom)
    return { "x": Math.max(frameSide, Math.min(x, screenWidth - w - frameSide)),
             "y": Math.max(frameTop, Math.min(y, screenHeight - h - frameBottom)),
             "width": w, "height": h }
}

// Its minimum size gives way too, or the desktop would keep it large.
function fitOnScreen(window) {
    var screen = realScreen(window)
    if (!screen)
        return
    var g = fittedGeometry(window.x, window.y, window.width, window.height,
                           screen.desktopAvailableWidth, screen.desktopAvailableHeight)
    if (window.width > g.width) {
        window.minimumWidth = Math.min(window.minimumWidth, g.width)
        window.width = g.width
    }
    if (window.height > g.height) {
        window.minimumHeight = Math.min(window.minimumHeight, g.height)
        window.height = g.height
    }
}

function keepOnScreen(window) {
    var screen = realScreen(window)
    if (!screen)
        return
    var g = fittedGeometry(window.x, window.y, window.width, window.height,
                           screen.desktopAvailableWidth, screen.desktopAvailableHeight)
    window.x = g.x
    window.y = g.y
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
    picker.x = Math.max(0, Math.min(at.x, width - picker.width - frameSide))
    picker.y = Math.max(0, Math.min(at.y, height - picker.height - frameBottom))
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

// A window opened from a file dialog comes up in front of the main window:
// once the dialog has closed and handed the focus back, not while it does.
function bringForward(window) {
    if (!window)
        return
    Qt.callLater(function() {
        if (!window.visible)
            return
        window.raise()
        window.requestActivate()
    })
}

// A window closing gives the keyboard back to the window it was opened from
// (a window manager does so too, the offscreen platform does not).
function returnKeyboard(window) {
    if (window && window.transientParent)
        window.transientParent.requestActivate()
}
