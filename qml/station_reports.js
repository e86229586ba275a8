// Creates the one "Station reports" window, or brings it forward when it
// stands already (hidden or behind another window).
.import "documents.js" as Documents

var component = null
var createdObject = null

function showStationReports(root) {
    if (createdObject === null) {
        component = Qt.createComponent("station_reports.qml")
        createdObject = Documents.instantiate(component, root, {})
        Documents.centreOver(createdObject, root, 0)
    }
    if (createdObject) {
        createdObject.show()
        createdObject.raise()
    }
    return createdObject
}

function stationReportsWindow() {
    return createdObject
}
