// Creates the one "Station reports" window, or brings it forward when it
// stands already (hidden or behind another window). Asked for by the user
// (activate), it takes the keyboard as any window opened does; brought up
// at the end of a round with a red row, it never does: the user may be
// typing elsewhere.
.import "documents.js" as Documents

var component = null
var createdObject = null

// quiet: a QuietWindow, which shows it without the focus.
function showStationReports(root, activate, quiet) {
    if (createdObject === null) {
        component = Qt.createComponent("station_reports.qml")
        createdObject = Documents.instantiate(component, root, { "visible": false })
        Documents.centreOver(createdObject, root, 0)
    }
    if (!createdObject)
        return null
    if (activate || !quiet) {
        if (quiet)
            quiet.allowFocus(createdObject)
        createdObject.show()
        createdObject.raise()
        createdObject.requestActivate()
    } else {
        quiet.showWithoutFocus(createdObject)
    }
    return createdObject
}

function stationReportsWindow() {
    return createdObject
}
