import QtQuick 2.15

import "components"

// The assignment picker of a key: stations, then groups; the choice reaches
// the station editor through the core's relay.
AssignmentPicker {
    objectName: "assignmentList"
    // False where the opener takes the choice from chosen() itself (the
    // key table's bulk assignment), rather than through the relay to the
    // current key.
    property bool relayChoice: true
    width: 520
    height: 320
    nameTitle: qsTr("List of Appointments")
    withGroups: true
    onListRequested: appCore.getListOfStationsAndGroups()
    onChosen: if (relayChoice) appCore.getCurrentNameOfStationsAndGroups(identifier)
}
