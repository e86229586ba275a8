// Turns the URL a file dialog returns into the local path the core expects.
.pragma library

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
