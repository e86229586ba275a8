// Placeholder for the station navigator, until it lands: its size and look,
// and the station list as the core sends it.
import QtQuick 2.15

Rectangle {
    objectName: "subscriberNavigation"
    width: 600
    height: parent ? parent.height : 1000
    color: "#F8FACF"

    ListModel {
        id: listModelDigitalStation
        objectName: "listModelDigitalStation"
    }

    Connections {
        target: appCore
        function onSendClearAllListOfStations() { listModelDigitalStation.clear() }
        function onClearListOfStations() { listModelDigitalStation.clear() }
        function onSendUpdateListOfStationsFromFile(nameOfStation, nameOfId) {
            listModelDigitalStation.append({ name: nameOfStation, cidName: nameOfId })
        }
    }
}
