// What the load and save dialogs of the main menu and of the changes dialog
// share: opening them at a usable size, and turning the URL they return into
// the local path the core expects.
.pragma library

// The file dialog remembers its last size between runs; a remembered size
// of a dialog that was never shown can be 0 or 1 pixel, which would open it
// invisibly, and the widget dialog's own size cuts its columns.
function open(dialog) {
    // Wide enough for the names, sizes and dates of its columns.
    if (dialog.width < 900 || dialog.height < 560) {
        dialog.width = Math.max(dialog.width, 900)
        dialog.height = Math.max(dialog.height, 560)
    }
    dialog.open()
}

function localPath(url) {
    var text = String(url)
    if (text.indexOf("file:///") === 0)
        // "file:///C:/x" keeps its drive letter, "file:///home/x" its root slash.
        text = text.charAt(9) === ":" ? text.substring(8) : text.substring(7)
    try {
        return decodeURIComponent(text)
    } catch (e) {
        // A stray "%" (a file literally named "100%.json") is not an escape:
        // keep the text rather than lose the user's choice.
        return text
    }
}

// The suffix a save dialog gives a name typed without one: the first
// pattern of the chosen filter ("json" for "Projects (*.json)", none for
// "All files (*)"). QFileDialog also follows a filter chosen while it is
// open (app/SaveDialogSuffix); a platform's own dialog takes it when shown.
function suffixOf(nameFilter) {
    var text = String(nameFilter || "")
    var inParentheses = /\(([^)]*)\)/.exec(text)
    var first = (inParentheses ? inParentheses[1] : text).split(" ").filter(function(p) { return p !== "" })[0] || ""
    if (first.indexOf("*.") !== 0)
        return ""
    var suffix = first.substring(2)
    return /[*?\[\]]/.test(suffix) ? "" : suffix
}
