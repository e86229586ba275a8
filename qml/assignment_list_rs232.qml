import QtQuick 2.15

import "components"

// The station picker of the RS232 window: stations only; the choice reaches
// the window through the core's relay.
AssignmentPicker {
    objectName: "assignmentListRs232"
    width: 320
    height: 320
    nameTitle: qsTr("List of Appointments RS232")
    onListRequested: appCore.getListOfStationsRs232()
    onChosen: appCore.getCurrentNameOfStationsRs232(identifier)
}
