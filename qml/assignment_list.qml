import QtQuick 2.15

import "components"

// The assignment picker of a key: stations, then groups; the choice reaches
// the station editor through the core's relay.
AssignmentPicker {
    objectName: "assignmentList"
    width: 520
    height: 320
    nameTitle: qsTr("List of Appointments")
    withGroups: true
    onListRequested: appCore.getListOfStationsAndGroups()
    onChosen: appCore.getCurrentNameOfStationsAndGroups(identifier)
}
