// Placeholder for the groups editor, until it lands: its size, and the group
// list as the core sends it.
import QtQuick 2.15

Rectangle {
    objectName: "groups"
    width: 1260
    height: 600
    visible: false

    ListModel {
        id: listModelGroups
        objectName: "listModelGroups"
    }

    Connections {
        target: appCore
        function onSendClearAllListOfGroups() { listModelGroups.clear() }
        function onClearListOfGroups() { listModelGroups.clear() }
        function onSendUpdateListOfGroupsFromFile(nameOfGroup, nameOfId) {
            listModelGroups.append({ name: nameOfGroup, ident: nameOfId, borderSize: 1 })
        }
    }
}
