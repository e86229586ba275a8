import QtQuick 2.15
import QtQuick.Controls 2.15
import Configurator 1.0

import "components"

// The groups editor: the group calls with their identifiers and names, the
// members of the selected group and the stations that could still join it.
// Every change goes to the core at once; the core owns the groups and says
// what the two member lists hold. The three lists are the core's models of
// the project, which follow its every change; each selection is a proxy
// over its list. This document keeps no copy of the rows.
Rectangle {
    id: groups
    objectName: "groups"

    // Number of the next new group.
    property int counter: 0
    property int baseHeight: 40

    // The selection of each list, -1 for none.
    property alias groupRow: listModelGroups.currentRow
    // The identifier of the group last selected: an undo or redo with no
    // group of its own selects it again, where it is still there.
    property string keptGroup: ""
    property alias includedRow: listModelIncluded.currentRow
    property alias possibleRow: listModelPossible.currentRow
    // The project changed while the member lists were hidden: they are
    // asked for again when the editor is shown.
    property bool membersStale: false

    width: 1260
    height: 600
    color: Theme.canvasColor
    visible: false

    // The groups; the members of the group selected and the stations that
    // could join it, followed while the editor is shown.
    GroupListModel {
        id: groupRows
        project: appCore ? appCore.project : null
    }
    GroupMembersModel {
        id: includedRows
        project: appCore ? appCore.project : null
        group: groupRow
        active: groups.visible
    }
    GroupCandidatesModel {
        id: possibleRows
        project: appCore ? appCore.project : null
        group: groupRow
        active: groups.visible
    }
    // The selections, one row each ("borderSize" 2 on the selected row).
    CurrentRowProxy {
        id: listModelGroups
        objectName: "listModelGroups"
        sourceModel: groupRows
    }
    CurrentRowProxy {
        id: listModelIncluded
        objectName: "listModelIncluded"
        sourceModel: includedRows
    }
    CurrentRowProxy {
        id: listModelPossible
        objectName: "listModelPossible"
        sourceModel: possibleRows
    }

    function groupName() {
        return groupRows.textAt(groupRow, "name")
    }

    function groupIdent(row) {
        return groupRows.textAt(row, "ident")
    }

    // No member row is selected.
    function clearMembers() {
        includedRow = -1
        possibleRow = -1
    }

    function isGroupUsed(name, ident) {
        return groupRows.find("name", name) >= 0 || groupRows.find("ident", ident) >= 0
    }

    // "+": a new group named and numbered from the counter. A number whose
    // name or identifier a group already has is passed over, so that names
    // stay unique and the core's look-ups by name find the right group.
    function addGroup() {
        var name = qsTr("Group call") + " " + counter
        var ident = appCore.protocol.groupIdentifier(counter)
        while (isGroupUsed(name, ident)) {
            counter++
            name = qsTr("Group call") + " " + counter
            ident = appCore.protocol.groupIdentifier(counter)
        }
        appCore.createGroup(name, ident)
        counter++
    }

    function removeGroup() {
        if (groupRows.count === 0 || groupRow < 0)
            return
        var removed = groupRow
        appCore.deleteGroup(groupName())
        groupRow = -1
        clearMembers()
        if (groupRows.count === 0) {
            // No group is left whose members could be shown.
            keptGroup = ""
            return
        }
        groupRow = Math.max(removed - 1, 0)
        keptGroup = groupIdent(groupRow)
        appCore.updateViewListOfGroups(groupName())
    }

    function pressGroup(row) {
        if (row < 0 || row >= groupRows.count)
            return
        groupRow = row
        keptGroup = groupIdent(row)
        appCore.updateViewListOfGroups(groupName())
    }

    // After an undo or redo: the group the step changed, or with none (-1)
    // the group selected before, where it is still there.
    function showHistoryGroup(index) {
        var row = index >= 0 ? index : (keptGroup !== "" ? groupRows.find("ident", keptGroup) : -1)
        if (row < 0 || row >= groupRows.count) {
            groupRow = -1
            clearMembers()
            return
        }
        pressGroup(row)
        groupList.positionViewAtIndex(row, ListView.Contain)
    }

    // A finding of the verification window asks for its group: the one at its
    // position, or else the first with its identifier.
    function showGroup(index, ident) {
        var row = groupRows.find("ident", ident, index)
        if (row >= 0)
            pressGroup(row)
    }

    // Keystroke by keystroke; the core answers with the value it keeps.
    function editIdent(row, text) {
        if (row >= 0 && row < groupRows.count)
            appCore.upgradeListOfGroupsIdent(row, text)
    }
    function editName(row, text) {
        if (row >= 0 && row < groupRows.count)
            appCore.upgradeListOfGroupsName(row, text)
    }

    // The core's answer: the cell shows the value the group holds (the list
    // has it from the core), also when that is the value the cell showed
    // before the keystroke.
    function showGroupValue(row) {
        if (row < 0 || row >= groupRows.count)
            return
        var item = groupList.itemAtIndex(row)
        if (item)
            item.resync()
    }

    // The row before the one chosen is selected afterwards (the first when
    // it was the first), where the list still has rows.
    function addMember() {
        if (possibleRow < 0 || groupRow < 0 || possibleRows.count === 0)
            return
        var position = possibleRow
        appCore.addNewStationToGroup(groupName(), possibleRows.textAt(position, "identOfStation"))
        possibleRow = Math.max(position - 1, 0)
    }

    function removeMember() {
        if (includedRow < 0 || groupRow < 0 || includedRows.count === 0)
            return
        var position = includedRow
        appCore.deleteStationFromGroup(groupName(), includedRows.textAt(position, "identOfStation"))
        includedRow = Math.max(position - 1, 0)
    }

    Connections {
        target: appCore

        function onSendVisibleGroups(stateOnVisible) {
            groups.visible = stateOnVisible
            if (stateOnVisible && membersStale) {
                membersStale = false
                if (groupRow >= 0 && groupRow < groupRows.count)
                    appCore.updateViewListOfGroups(groupName())
            }
        }
        // The rows are the core's; a refill of the groups leaves no group
        // selected, so no members are shown.
        function onSendClearAllListOfGroups() {
            groupRow = -1
            clearMembers()
        }
        function onClearListOfGroups() {
            groupRow = -1
            keptGroup = ""
            clearMembers()
        }
        function onSendIndexCorrectDataIdentListOfGroups(index, dataIdent) { showGroupValue(index) }
        function onSendIndexCorrectDataNameListOfGroups(index, dataName) { showGroupValue(index) }
        // The member lists are refilled: no member row is selected.
        function onSendClearListOfStations() { includedRow = -1 }
        function onSendClearListOfParts() { possibleRow = -1 }
        function onSetCounterGroup(idSetStaion) { counter = idSetStaion + 1 }
    }

    Connections {
        target: appCore ? appCore.project : null
        // The member lists follow the project while they are shown; hidden,
        // they are asked for again when the editor is next shown.
        function onChanged() {
            if (!groups.visible && groupRow >= 0)
                membersStale = true
        }
        function onShowGroupRequested(indexOfGroup, nameOfGroup) { showGroup(indexOfGroup, nameOfGroup) }
    }

    Connections {
        target: appCore ? appCore.history : null
        function onHistoryGroupShown(indexOfGroup) { showHistoryGroup(indexOfGroup) }
    }

    // --- cells ---------------------------------------------------------------------

    component PanelLabel: Text {
        height: baseHeight
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pointSize: Theme.largePointSize
        font.bold: true
    }

    // A read-only cell of a member row.
    component TextCell: Rectangle {
        property alias text: label.text
        property alias textColor: label.color
        height: baseHeight
        color: Theme.panelColor
        border.color: Theme.okColor
        Text {
            id: label
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pointSize: Theme.pointSize
        }
    }

    // A list of members: a title, a header and the rows.
    component MemberList: Item {
        id: memberList
        property alias title: titleText.text
        property alias rows: view.model
        property alias view: view
        property string rowName: ""
        property bool coloured: false
        // Header and rows alike leave room for the scroll bar when it shows.
        readonly property real cellWidth: (view.width - (memberScrollBar.visible ? memberScrollBar.width : 0) + 1) / 2
        signal rowClicked(int row)

        PanelLabel {
            id: titleText
            height: 30
            font.pointSize: Theme.pointSize
        }
        Row {
            id: header
            y: titleText.height
            spacing: -1
            HeaderCell { width: memberList.cellWidth; text: qsTr("Identifier") }
            HeaderCell { width: memberList.cellWidth; text: qsTr("Name") }
        }
        ListView {
            id: view
            y: header.y + header.height - 1
            width: parent.width
            height: parent.height - y
            clip: true
            spacing: -1
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ListScrollBar { id: memberScrollBar }

            delegate: Item {
                objectName: memberList.rowName + index
                width: view.width
                height: baseHeight
                TextCell {
                    width: memberList.cellWidth
                    text: model.identOfStation
                    textColor: memberList.coloured ? model.isColor : Theme.okColor
                    border.width: model.borderSize
                }
                TextCell {
                    x: memberList.cellWidth - 1
                    width: memberList.cellWidth
                    text: model.nameOfStation
                    textColor: memberList.coloured ? model.isColor : Theme.okColor
                    border.width: model.borderSize
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: memberList.rowClicked(index)
                }
            }
        }
    }

    // --- layout ----------------------------------------------------------------------

    Rectangle {
        id: strip
        width: parent.width
        height: 80
        color: Theme.canvasColor
        PanelLabel {
            x: 10
            height: parent.height
            text: qsTr("Group calls")
            color: Theme.titleColor
        }
    }

    Rectangle {
        id: overviewPanel
        y: strip.height
        width: 400
        height: parent.height - y
        color: Theme.panelColor
        border.color: Theme.okColor

        PanelLabel {
            x: 10
            width: plusButton.x - x - 5
            elide: Text.ElideRight
            text: qsTr("Group Call Overview")
        }
        Button {
            id: plusButton
            objectName: "addGroupButton"
            anchors.right: minusButton.left
            anchors.rightMargin: 1
            width: baseHeight
            height: baseHeight
            text: "+"
            font.pointSize: Theme.largePointSize
            onClicked: addGroup()
        }
        Button {
            id: minusButton
            objectName: "removeGroupButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            width: baseHeight
            height: baseHeight
            text: "-"
            font.pointSize: Theme.largePointSize
            onClicked: removeGroup()
        }

        Row {
            id: groupHeader
            x: (parent.width - 360) / 2
            y: plusButton.height + 5
            spacing: -1
            HeaderCell { width: groupList.cellWidth; text: qsTr("Identifier") }
            HeaderCell { width: groupList.cellWidth; text: qsTr("Name") }
        }

        ListView {
            id: groupList
            objectName: "groupList"
            x: groupHeader.x
            y: groupHeader.y + groupHeader.height - 1
            width: 360
            height: parent.height - y - 10
            clip: true
            spacing: -1
            model: listModelGroups
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ListScrollBar { id: groupScrollBar }
            // Header and rows alike leave room for the scroll bar when it shows.
            readonly property real cellWidth: (width - (groupScrollBar.visible ? groupScrollBar.width : 0) + 1) / 2

            delegate: Item {
                id: groupRowItem
                objectName: "groupRow" + index
                width: groupList.width
                height: baseHeight

                // Back to showing what the model holds, after the core refused
                // a value the cell shows.
                function resync() {
                    identCell.text = Qt.binding(function() { return model.ident })
                    nameCell.text = Qt.binding(function() { return model.name })
                }

                EditCell {
                    id: identCell
                    objectName: "identCell"
                    startShownUnlessEditing: true
                    width: groupList.cellWidth
                    text: model.ident
                    border.width: model.borderSize
                    onCellPressed: pressGroup(index)
                    onTextChanged: if (text !== model.ident) editIdent(index, text)
                }
                EditCell {
                    id: nameCell
                    objectName: "nameCell"
                    startShownUnlessEditing: true
                    x: identCell.width - 1
                    width: groupList.cellWidth
                    text: model.name
                    border.width: model.borderSize
                    onCellPressed: pressGroup(index)
                    onTextChanged: if (text !== model.name) editName(index, text)
                }
            }
        }
    }

    Rectangle {
        id: membersPanel
        x: overviewPanel.width
        y: parent.height - height
        width: parent.width - x
        height: 400
        color: Theme.panelColor
        border.color: Theme.okColor

        PanelLabel {
            id: membersLabel
            x: 10
            text: qsTr("Members")
        }

        MemberList {
            id: includedList
            objectName: "includedList"
            x: 10
            y: membersLabel.height
            width: 360
            height: parent.height - y - 10
            title: qsTr("Participants Included")
            rows: listModelIncluded
            rowName: "includedRow"
            coloured: true
            onRowClicked: includedRow = row
        }

        Button {
            id: addMemberButton
            objectName: "addMemberButton"
            x: includedList.x + includedList.width + 10
            y: includedList.y + (includedList.height - height) / 2
            width: 130
            height: baseHeight
            text: qsTr("<-- Add")
            font.pointSize: Theme.pointSize
            leftPadding: 4
            rightPadding: 4
            onClicked: addMember()
        }
        Button {
            id: removeMemberButton
            objectName: "removeMemberButton"
            x: addMemberButton.x
            y: addMemberButton.y + addMemberButton.height + 10
            width: 130
            height: baseHeight
            text: qsTr("--> Delete")
            font.pointSize: Theme.pointSize
            leftPadding: 4
            rightPadding: 4
            onClicked: removeMember()
        }

        MemberList {
            id: possibleList
            objectName: "possibleList"
            x: addMemberButton.x + addMemberButton.width + 10
            y: includedList.y
            width: parent.width - x - 10
            height: includedList.height
            title: qsTr("Possible participants")
            rows: listModelPossible
            rowName: "possibleRow"
            onRowClicked: possibleRow = row
        }
    }
}
