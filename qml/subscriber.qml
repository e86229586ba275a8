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

    // The narrow layout (a window under 1780 pixels): the station's and the
    // key's information side by side above the key table, which is as high
    // as the page under the menu bar.
    readonly property bool compact: parent !== null && parent.compact === true
    readonly property real viewHeight: parent && parent.viewHeight ? parent.viewHeight : 700

    width: compact ? parent.width : 750
    height: compact ? information.height + 50 + keyTablePanel.height : 742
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

    // The keyboard goes in reading order: the table, then the information
    // beside it; the information, then the table under it. The information
    // is held before or after the table in the tree, which the Tab chain
    // follows.
    Item {
        id: informationBefore
        anchors.fill: parent
    }

    StationKeyTable {
        id: keyTablePanel
        y: compact ? information.height + 50 : 0
        height: compact ? Math.max(320, subscriber.viewHeight - 60) : parent.height
        nameOfStation: subscriber.nameOfStation
    }


    Item {
        id: informationAfter
        anchors.fill: parent
    }

    // Beside the key table, or above it in the narrow layout.
    Grid {
        id: information
        parent: compact ? informationBefore : informationAfter
        x: compact ? 0 : keyTablePanel.width + 5
        columns: compact ? 3 : 1
        spacing: 5

        StationNetworkPanel {
            id: networkPanel
            nameOfStation: subscriber.nameOfStation
            labelWidth: compact ? 160 : 200
            fieldWidth: compact ? 190 : 200
            onIdentifierEdited: subscriber.nameOfStation = identifier
        }

        Item { width: compact ? 5 : 1; height: compact ? 1 : 10 }

        StationKeyPanel {
            id: keyInformationPanel
            nameOfStation: subscriber.nameOfStation
            keyTable: keyTablePanel
            labelWidth: compact ? 160 : 200
            fieldWidth: compact ? 190 : 200
        }
    }
}
