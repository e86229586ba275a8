import QtQuick 2.15

import "components"

// The station editor: the network data and the key table of the station
// selected in the navigator, in three panels (the key table, the station's
// network data, the current key's mode and priority). This document holds
// what they share, the station shown, and hands each signal of the core to
// its panel.
Rectangle {
    id: subscriber
    objectName: "subscriber"

    property string nameOfStation: ""
    property int indexOfStation: -1
    property alias ipBorderColor: networkPanel.ipBorderColor
    property alias maskBorderColor: networkPanel.maskBorderColor
    property alias gatewayBorderColor: networkPanel.gatewayBorderColor
    property alias keyPriorityBorderColor: keyInformationPanel.keyPriorityBorderColor
    property alias keyModeBorderColor: keyInformationPanel.keyModeBorderColor

    // The key table's current row, -1 for none.
    property alias currentRow: keyTablePanel.currentRow

    width: 750
    height: 742
    color: Theme.canvasColor
    visible: false

    // Hidden and empty: nothing of a removed or replaced project stays on screen.
    function hideAndEmpty() {
        visible = false
        keyTablePanel.emptyKeys()
        networkPanel.clear()
        keyInformationPanel.clear()
        nameOfStation = ""
        indexOfStation = -1
    }

    Connections {
        target: appCore

        function onSendVisibleSubsriber(stateOnVisible) {
            visible = stateOnVisible
            keyTablePanel.clearKeys()
        }
        function onClearVisibleSubsriber() { hideAndEmpty() }
        function onSendNameOfStation(indexOfStationFromList, nameOfStationList) {
            nameOfStation = nameOfStationList
            indexOfStation = indexOfStationFromList
        }
        function onSendInfoNetworkAboutTheStation(nameOfStationMain, nameOfId, nameIP, nameMaskNetwork, nameGateway) {
            networkPanel.fillStation(nameOfStationMain, nameOfId, nameIP, nameMaskNetwork, nameGateway)
        }
        function onSendListNameOfElements(uidOfKeyAdd, numberOfKeyAdd, nameOfKeyAdd, functionOfKeyAdd, assignedKeyAdd) {
            keyTablePanel.appendKeyRow(uidOfKeyAdd, numberOfKeyAdd, nameOfKeyAdd, functionOfKeyAdd, assignedKeyAdd)
        }
        function onSendUpdateListOfStationResize() {
            // The table measures its rows itself.
        }
        function onSendInfoPrioriryKeysAboutTheStation(modeKeyStation, prioriryKeyStation) {
            keyInformationPanel.fillKeyPanel(modeKeyStation, prioriryKeyStation)
        }
        function onSendToQmlSubscriber(str, number) { keyTablePanel.applyChosenFunction(str) }
        function onSendToQmlSubscriberAssignment(strAssignmentName) {
            keyTablePanel.applyChosenAssignment(strAssignmentName)
        }
    }

    Connections {
        target: appCore ? appCore.project : null
        function onProjectLoaded(path) { hideAndEmpty() }
        function onShowKeyRequested(nameOfStation, uidOfKey) {
            if (nameOfStation === subscriber.nameOfStation)
                keyTablePanel.showKey(uidOfKey)
        }
    }

    Connections {
        target: appCore ? appCore.keyTables : null
        // Keys changed by an operation on many keys or stations: the rows of
        // the station shown are filled again.
        function onKeyTablesChanged(ids) {
            if (!visible || nameOfStation === "" || ids.indexOf(nameOfStation) < 0)
                return
            keyTablePanel.beginReload()
            appCore.sendCurrentIndexOfDigitalStation(indexOfStation, nameOfStation)
            keyTablePanel.endReload()
        }
    }

    Connections {
        target: appCore ? appCore.history : null
        // After an undo or redo the core has shown the station again.
        function onHistoryStationShown(indexOfStation, nameOfStation, uidOfKey) { keyTablePanel.showKey(uidOfKey) }
    }

    StationKeyTable {
        id: keyTablePanel
        height: parent.height
        nameOfStation: subscriber.nameOfStation
    }

    Column {
        x: keyTablePanel.width + 5
        spacing: 5

        StationNetworkPanel {
            id: networkPanel
            nameOfStation: subscriber.nameOfStation
            onIdentifierEdited: subscriber.nameOfStation = identifier
        }

        Item { width: 1; height: 10 }

        StationKeyPanel {
            id: keyInformationPanel
            nameOfStation: subscriber.nameOfStation
            keyTable: keyTablePanel
        }
    }
}
