import QtQuick 2.15

import "components"

// The station picker of the firmware window: stations only; the choice is
// announced with the core's signal directly, which has no relay slot.
AssignmentPicker {
    objectName: "assignmentListFirmware"
    width: 320
    height: 320
    nameTitle: qsTr("List of Appointments Firmware")
    onListRequested: appCore.getListOfStationsFirmware()
    onChosen: appCore.sendToQmlSubscriberAssignmentFirmware(identifier)
}
