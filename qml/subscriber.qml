import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

// The station editor: the network data and the key table of the station
// selected in the navigator. Every edit goes to the core at once; invalid
// values are shown red, never refused (except by the address pattern).
Rectangle {
    id: subscriber
    objectName: "subscriber"

    property string nameOfStation: ""
    property int indexOfStation: -1
    property color ipBorderColor: okColor
    property color maskBorderColor: okColor
    property color gatewayBorderColor: okColor
    property color keyPriorityBorderColor: okColor
    property color keyModeBorderColor: okColor

    // The key table's current row, -1 for none.
    property int currentRow: -1

    readonly property string okColor: "#333"
    readonly property string badColor: "red"

    // Set while the core fills the fields: a value that comes from the core
    // is not sent back to it.
    property bool filling: false

    // Function texts by code ("1" to "7"); index 0 is the empty code.
    readonly property var functionTexts: ["", qsTr("Direct connection: duplex"), qsTr("Group communication"),
        qsTr("Circular bond"), qsTr("Conference call"), qsTr("Telephone communications"),
        qsTr("Direct connection: simplex"), qsTr("Hung up")]
    // Priority and mode a function brings with it when chosen in the picker.
    readonly property var functionDefaults: ({
        "1": ["2", "1"], "2": ["3", "1"], "3": ["4", "2"], "4": ["5", "1"],
        "5": ["1", "1"], "6": ["1", "2"], "7": ["1", "1"]
    })

    property Component functionPicker: null
    property Component assignmentPicker: null

    width: 750
    height: 742
    color: "#F8FACF"
    visible: false

    function functionText(code) {
        var n = /^[1-7]$/.test(code) ? Number(code) : 0
        return functionTexts[n]
    }
    function functionCode(text) {
        if (text === "")
            return ""
        var n = functionTexts.indexOf(text)
        return n > 0 ? String(n) : ""
    }
    function takesNoAssignment(code) {
        return code === "3" || code === "4" || code === "5" || code === "7"
    }
    // Keys numbered 51 and above belong to the station's fixed telephone block.
    function isFixedKey(number) {
        return /^\s*\+?\d+\s*$/.test(number) && parseInt(number, 10) >= 51
    }
    function colourOf(ok) {
        return ok ? okColor : badColor
    }

    // --- key table --------------------------------------------------------------

    ListModel {
        id: keyModel
    }

    function appendKeyRow(uid, number, name, code, assigned) {
        var text = functionText(code)
        var numberColour = colourOf(appCore.keyVerification(nameOfStation, number))
        var nameColour = colourOf(name !== "")
        var functionColour = colourOf(text !== "")
        var assignedColour = colourOf(assigned !== "" || takesNoAssignment(code))
        keyModel.append({
            "uid": uid, "borderSize": 1,
            "number": number, "numberColor": numberColour, "borderNumberColor": numberColour,
            "name": name, "nameColor": nameColour, "borderNameColor": nameColour,
            "functionName": text, "functionNameColor": functionColour, "borderFunctionNameColor": functionColour,
            "assignedName": assigned, "assignedNameColor": assignedColour, "borderAssignedNameColor": assignedColour
        })
    }

    function setColours(row, role, colour) {
        keyModel.setProperty(row, role + "Color", colour)
        keyModel.setProperty(row, "border" + role.charAt(0).toUpperCase() + role.slice(1) + "Color", colour)
    }

    function uidOf(row) {
        return keyModel.get(row).uid
    }

    function clearKeys() {
        // An edit still open in a cell finishes on its own row, before the
        // rows go (rows are reused for the next station's keys).
        if (keyTable.activeFocus)
            subscriber.forceActiveFocus()
        currentRow = -1
        keyModel.clear()
    }

    function isRow(row) {
        return row >= 0 && row < keyModel.count
    }

    // A cell of the row was pressed.
    function pressRow(row) {
        if (currentRow >= 0 && currentRow < keyModel.count)
            keyModel.setProperty(currentRow, "borderSize", 1)
        currentRow = row
        keyModel.setProperty(row, "borderSize", 2)
        appCore.getSubscriberListPriorityOfKeys(nameOfStation, uidOf(row))
    }

    // A "..." button of the row: the row becomes current without the thick
    // border and without refreshing the key panel.
    function markRow(row) {
        if (currentRow >= 0 && currentRow < keyModel.count)
            keyModel.setProperty(currentRow, "borderSize", 1)
        currentRow = row
    }

    // An edit always reaches the key of the cell it was made in.
    function takeRow(row) {
        if (row !== currentRow)
            pressRow(row)
    }

    function editNumber(row, text) {
        if (!isRow(row))
            return
        takeRow(row)
        keyModel.setProperty(row, "number", text)
        appCore.updateKeySubscriberNumberOfKey(nameOfStation, uidOf(row), text)
        keyModel.setProperty(row, "numberColor", okColor)
        keyModel.setProperty(row, "borderNumberColor", colourOf(appCore.keyVerification(nameOfStation, text)))
    }
    function finishNumber(row, text) {
        if (!isRow(row))
            return
        var integer = /^\s*[+-]?\d+\s*$/.test(text)
        setColours(row, "number", colourOf(integer && appCore.keyVerification(nameOfStation, text)))
    }

    function editName(row, text) {
        if (!isRow(row))
            return
        takeRow(row)
        keyModel.setProperty(row, "name", text)
        setColours(row, "name", okColor)
        appCore.updateKeySubscriberNameOfKey(nameOfStation, uidOf(row), text)
    }
    function finishName(row, text) {
        if (!isRow(row))
            return
        setColours(row, "name", colourOf(text !== ""))
    }

    function editFunction(row, text) {
        if (!isRow(row))
            return
        takeRow(row)
        var code = functionCode(text)
        keyModel.setProperty(row, "functionName", text)
        setColours(row, "functionName", okColor)
        appCore.updateKeySubscriberFunctionOfKey(nameOfStation, uidOf(row), code)
        if (!appCore.functionVerification(code))
            setColours(row, "functionName", badColor)
        if (takesNoAssignment(code)) {
            if (keyModel.get(row).assignedName !== "")
                editAssignment(row, "")
            setColours(row, "assignedName", okColor)
        }
    }
    function finishFunction(row, text) {
        if (!isRow(row))
            return
        var code = functionCode(text)
        if (text === "" || !appCore.functionVerification(code))
            setColours(row, "functionName", badColor)
    }

    function editAssignment(row, text) {
        if (!isRow(row))
            return
        takeRow(row)
        keyModel.setProperty(row, "assignedName", text)
        setColours(row, "assignedName", okColor)
        appCore.updateKeySubscriberAssignedOfKey(nameOfStation, uidOf(row), text)
    }
    function finishAssignment(row, text) {
        if (!isRow(row))
            return
        if (text === "" && !takesNoAssignment(functionCode(keyModel.get(row).functionName)))
            setColours(row, "assignedName", badColor)
    }

    function addKey() {
        appCore.addNewKeyBlock(nameOfStation)
    }

    function removeKey() {
        if (keyModel.count === 0 || currentRow < 0)
            return
        var row = currentRow
        keyModel.setProperty(row, "borderSize", 1)
        appCore.deleteBlock(nameOfStation, uidOf(row))
        keyModel.remove(row)
        currentRow = keyModel.count > 0 ? Math.max(row - 1, 0) : -1
        if (currentRow >= 0)
            keyModel.setProperty(currentRow, "borderSize", 2)
    }

    // A picker opens just below the cell's "..." button, kept on the screen.
    function openPicker(component, cell, properties) {
        var at = cell.mapToGlobal(cell.width - 40, cell.height)
        properties.x = at.x
        properties.y = at.y
        var picker = component.createObject(cell, properties)
        if (!picker) {
            console.error("Cannot open " + component.url + ": " + component.errorString())
            return null
        }
        picker.x = Math.max(0, Math.min(picker.x, Screen.desktopAvailableWidth - picker.width))
        picker.y = Math.max(0, Math.min(picker.y, Screen.desktopAvailableHeight - picker.height))
        picker.show()
        picker.requestActivate()
        return picker
    }

    function openFunctionPicker(row, cell) {
        markRow(row)
        if (!functionPicker)
            functionPicker = Qt.createComponent("subscriber_window.qml")
        return openPicker(functionPicker, cell, { "mainText": cell.text, "mainNumber": row + 1 })
    }

    function openAssignmentPicker(row, cell) {
        markRow(row)
        if (!assignmentPicker)
            assignmentPicker = Qt.createComponent("assignment_list.qml")
        return openPicker(assignmentPicker, cell, {})
    }

    // The function picker confirmed a code for the current row.
    function applyChosenFunction(code) {
        if (currentRow < 0 || currentRow >= keyModel.count)
            return
        var row = currentRow
        var text = functionText(code)
        if (text !== keyModel.get(row).functionName)
            editFunction(row, text)
        var defaults = functionDefaults[code]
        if (defaults === undefined)
            return
        appCore.updateKeySubscriberPriorityOfKey(nameOfStation, uidOf(row), defaults[0])
        appCore.updateKeySubscriberModeOfKey(nameOfStation, uidOf(row), defaults[1])
    }

    function applyChosenAssignment(text) {
        if (currentRow < 0 || currentRow >= keyModel.count)
            return
        if (text !== keyModel.get(currentRow).assignedName)
            editAssignment(currentRow, text)
    }

    // --- station fields and key panel ----------------------------------------------

    function fillStation(name, id, ip, mask, gateway) {
        filling = true
        stationNameField.text = name
        stationNumberField.text = id
        ipField.text = ip
        ipBorderColor = colourOf(appCore.ipVerification(ip))
        maskField.text = mask
        maskBorderColor = colourOf(appCore.ipVerification(mask))
        gatewayField.text = gateway
        gatewayBorderColor = colourOf(appCore.ipVerification(gateway))
        filling = false
    }

    function fillKeyPanel(mode, priority) {
        filling = true
        keyPriorityField.text = priority
        keyPriorityBorderColor = colourOf(priority !== "")
        keyModeBox.currentIndex = mode === "1" ? 0 : (mode === "2" ? 1 : -1)
        keyModeBorderColor = colourOf(keyModeBox.currentIndex >= 0)
        filling = false
    }

    // Hidden and empty: nothing of a removed or replaced project stays on screen.
    function hideAndEmpty() {
        visible = false
        clearKeys()
        fillStation("", "", "", "", "")
        fillKeyPanel("", "")
        ipBorderColor = maskBorderColor = gatewayBorderColor = okColor
        keyPriorityBorderColor = keyModeBorderColor = okColor
        nameOfStation = ""
        indexOfStation = -1
    }

    // The identifier changed: the editor follows it, so that later edits reach
    // the same station.
    function commitStationId(text) {
        if (nameOfStation === "" || text === nameOfStation)
            return
        appCore.sendPositionInListOfStation()
        appCore.updateStationId(nameOfStation, text)
        nameOfStation = text
        appCore.updateAllViewsWithPostion()
    }

    Connections {
        target: appCore

        function onSendVisibleSubsriber(stateOnVisible) {
            visible = stateOnVisible
            clearKeys()
        }
        function onClearVisibleSubsriber() { hideAndEmpty() }
        function onProjectLoaded(path) { hideAndEmpty() }
        function onSendNameOfStation(indexOfStationFromList, nameOfStationList) {
            nameOfStation = nameOfStationList
            indexOfStation = indexOfStationFromList
        }
        function onSendInfoNetworkAboutTheStation(nameOfStationMain, nameOfId, nameIP, nameMaskNetwork, nameGateway) {
            fillStation(nameOfStationMain, nameOfId, nameIP, nameMaskNetwork, nameGateway)
        }
        function onSendListNameOfElements(uidOfKeyAdd, numberOfKeyAdd, nameOfKeyAdd, functionOfKeyAdd, assignedKeyAdd) {
            appendKeyRow(uidOfKeyAdd, numberOfKeyAdd, nameOfKeyAdd, functionOfKeyAdd, assignedKeyAdd)
        }
        function onSendUpdateListOfStationResize() {
            // The table measures its rows itself.
        }
        function onSendInfoPrioriryKeysAboutTheStation(modeKeyStation, prioriryKeyStation) {
            fillKeyPanel(modeKeyStation, prioriryKeyStation)
        }
        function onSendToQmlSubscriber(str, number) { applyChosenFunction(str) }
        function onSendToQmlSubscriberAssignment(strAssignmentName) { applyChosenAssignment(strAssignmentName) }
    }

    // --- the key table --------------------------------------------------------------

    component Cell: Rectangle {
        id: cell
        property alias text: input.text
        property alias readOnly: input.readOnly
        property alias textColor: input.color
        signal cellPressed()
        signal editingFinished()

        function giveUpFocus() {
            input.focus = false
        }

        height: 40
        color: "white"
        TextInput {
            id: input
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            font.pointSize: 12
            onEditingFinished: cell.editingFinished()
        }
        MouseArea {
            anchors.fill: parent
            // Only notes the press; the text field below still gets it.
            onPressed: {
                cell.cellPressed()
                mouse.accepted = false
            }
        }
    }

    component HeaderCell: Rectangle {
        property alias text: label.text
        height: 40
        color: "white"
        border.width: 1
        border.color: okColor
        Text {
            id: label
            anchors.fill: parent
            anchors.leftMargin: 5
            verticalAlignment: Text.AlignVCenter
            font.pointSize: 12
            font.bold: true
            elide: Text.ElideRight
        }
    }

    // The "..." of a cell. Drawn like the other buttons but without a full
    // control: a table shows two in every row.
    component PickerButton: Rectangle {
        signal clicked()
        width: 30
        height: 30
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        color: pickerArea.pressed ? "#d0d0d0" : "#e0e0e0"
        Text {
            anchors.centerIn: parent
            text: "..."
        }
        MouseArea {
            id: pickerArea
            anchors.fill: parent
            onClicked: {
                forceActiveFocus()
                parent.clicked()
            }
        }
    }

    Button {
        id: plusButton
        objectName: "plusButton"
        anchors.bottom: tableArea.top
        anchors.bottomMargin: 5
        width: 40
        height: 40
        text: "+"
        onClicked: addKey()
    }

    Button {
        id: minusButton
        objectName: "minusButton"
        anchors.bottom: tableArea.top
        anchors.bottomMargin: 5
        anchors.left: plusButton.right
        anchors.leftMargin: 5
        width: 40
        height: 40
        text: "-"
        onClicked: removeKey()
    }

    Item {
        id: tableArea
        width: 755
        height: parent.height
        clip: true

        Row {
            id: tableHeader
            spacing: -1
            HeaderCell { width: 100; text: qsTr("Key block") }
            HeaderCell { width: 200; text: qsTr("Key Name") }
            HeaderCell { width: 300; text: qsTr("Key function") }
            HeaderCell { width: 150; text: qsTr("Appointment") }
        }

        ListView {
            id: keyTable
            objectName: "keyTable"
            y: tableHeader.height - 1
            width: parent.width
            height: parent.height - y
            clip: true
            spacing: -1
            model: keyModel
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                id: keyRow
                objectName: "keyRow" + index
                readonly property bool fixedKey: isFixedKey(model.number)
                readonly property bool noAssignment: takesNoAssignment(functionCode(model.functionName))
                // Pickers opened from this row. Rows are reused for other keys,
                // so a row's pickers go when the row leaves the table.
                property var pickers: []
                width: 747
                height: 40

                function keep(picker) {
                    if (picker)
                        pickers.push(picker)
                }
                ListView.onPooled: {
                    for (var i = 0; i < pickers.length; ++i)
                        pickers[i].destroy()
                    pickers = []
                }

                Cell {
                    id: numberCell
                    objectName: "numberCell"
                    width: 100
                    text: model.number
                    enabled: !keyRow.fixedKey
                    textColor: keyRow.fixedKey ? "green" : "black"
                    border.width: model.borderSize
                    border.color: model.borderNumberColor
                    onCellPressed: pressRow(index)
                    onTextChanged: if (text !== model.number) editNumber(index, text)
                    onEditingFinished: {
                        giveUpFocus()
                        finishNumber(index, text)
                    }
                }
                Cell {
                    id: nameCell
                    objectName: "nameCell"
                    x: 99
                    width: 200
                    text: model.name
                    enabled: !keyRow.fixedKey
                    textColor: keyRow.fixedKey ? "green" : "black"
                    border.width: model.borderSize
                    border.color: model.borderNameColor
                    onCellPressed: pressRow(index)
                    onTextChanged: if (text !== model.name) editName(index, text)
                    onEditingFinished: finishName(index, text)
                }
                Cell {
                    id: functionCell
                    objectName: "functionCell"
                    x: 298
                    width: 300
                    text: model.functionName
                    enabled: !keyRow.fixedKey
                    textColor: keyRow.fixedKey ? "green" : "black"
                    border.width: model.borderSize
                    border.color: model.borderFunctionNameColor
                    onCellPressed: pressRow(index)
                    onTextChanged: if (text !== model.functionName) editFunction(index, text)
                    onEditingFinished: finishFunction(index, text)

                    PickerButton {
                        objectName: "functionPickerButton"
                        visible: !keyRow.fixedKey
                        onClicked: keyRow.keep(openFunctionPicker(index, functionCell))
                    }
                }
                Cell {
                    id: assignmentCell
                    objectName: "assignmentCell"
                    x: 597
                    width: 150
                    text: model.assignedName
                    readOnly: keyRow.noAssignment
                    textColor: model.assignedNameColor
                    border.width: model.borderSize
                    border.color: model.borderAssignedNameColor
                    onCellPressed: pressRow(index)
                    onTextChanged: if (text !== model.assignedName) editAssignment(index, text)
                    onEditingFinished: finishAssignment(index, text)

                    PickerButton {
                        objectName: "assignmentPickerButton"
                        visible: !keyRow.noAssignment
                        onClicked: keyRow.keep(openAssignmentPicker(index, assignmentCell))
                    }
                }
            }
        }
    }

    // --- station information -----------------------------------------------------------

    component TitleText: Text {
        width: 405
        height: 40
        verticalAlignment: Text.AlignVCenter
        color: "red"
        font.bold: true
        font.pointSize: 12
    }

    component FieldLabel: Text {
        width: 200
        height: 40
        verticalAlignment: Text.AlignVCenter
        font.pointSize: 12
    }

    component Field: TextField {
        property color borderColor: okColor
        width: 200
        height: 40
        font.bold: true
        font.pointSize: 12
        selectByMouse: true
        background: Rectangle {
            color: "white"
            border.width: 1
            border.color: parent.borderColor
        }
    }

    component AddressField: Field {
        color: borderColor
        validator: RegularExpressionValidator {
            regularExpression: /^((?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])\.){0,3}(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])$/
        }
    }

    Column {
        id: stationInformation
        x: tableArea.width + 5
        spacing: 5

        TitleText { text: qsTr("Station information") }

        Row {
            spacing: 5
            FieldLabel { text: qsTr("Station Number:") }
            Field {
                id: stationNumberField
                objectName: "stationNumberField"
                onTextChanged: if (!filling) appCore.sendPositionInListOfStation()
                onEditingFinished: {
                    // Enter gives up the focus; the focus loss finishes the edit, once.
                    if (activeFocus)
                        focus = false
                    else
                        commitStationId(text)
                }
            }
        }
        Row {
            spacing: 5
            FieldLabel { text: qsTr("Station Name:") }
            Field {
                id: stationNameField
                objectName: "stationNameField"
                onTextChanged: {
                    if (filling)
                        return
                    appCore.sendPositionInListOfStation()
                    appCore.updateStationName(nameOfStation, text)
                    appCore.updateAllViewsWithPostion()
                }
            }
        }
        Row {
            spacing: 5
            FieldLabel { text: qsTr("IP address:") }
            AddressField {
                id: ipField
                objectName: "ipField"
                borderColor: ipBorderColor
                onTextChanged: {
                    if (filling)
                        return
                    ipBorderColor = okColor
                    appCore.updateStationIp(nameOfStation, text)
                }
                onEditingFinished: {
                    if (activeFocus)
                        focus = false
                    else
                        appCore.saveIP(text)
                }
            }
        }
        Row {
            spacing: 5
            FieldLabel { text: qsTr("Network mask:") }
            AddressField {
                id: maskField
                objectName: "maskField"
                borderColor: maskBorderColor
                onTextChanged: {
                    if (filling)
                        return
                    maskBorderColor = okColor
                    appCore.updateStationMaskNetwork(nameOfStation, text)
                }
            }
        }
        Row {
            spacing: 5
            FieldLabel { text: qsTr("Gateway:") }
            AddressField {
                id: gatewayField
                objectName: "gatewayField"
                borderColor: gatewayBorderColor
                onTextChanged: {
                    if (filling)
                        return
                    gatewayBorderColor = okColor
                    appCore.updateStationGateway(nameOfStation, text)
                }
            }
        }

        Item { width: 1; height: 10 }

        TitleText {
            objectName: "keyInformationTitle"
            text: currentRow >= 0 ? qsTr("Key information") : ""
        }

        Rectangle {
            id: keyPanel
            objectName: "keyPanel"
            width: 400
            height: 80
            color: "white"
            visible: currentRow >= 0

            Row {
                FieldLabel { text: qsTr("Key Mode:") }
                ComboBox {
                    id: keyModeBox
                    objectName: "keyModeBox"
                    width: 200
                    height: 40
                    font.bold: true
                    font.pointSize: 12
                    model: [qsTr("fixation"), qsTr("no fixation")]
                    currentIndex: -1
                    background: Rectangle {
                        color: keyModeBox.down ? "#d0d0d0" : "#e0e0e0"
                        border.width: 1
                        border.color: keyModeBorderColor
                    }
                    onCurrentIndexChanged: {
                        if (filling || currentRow < 0 || currentIndex < 0)
                            return
                        appCore.updateKeySubscriberModeOfKey(nameOfStation, uidOf(currentRow), String(currentIndex + 1))
                        keyModeBorderColor = okColor
                    }
                }
            }
            Row {
                y: 40
                FieldLabel { text: qsTr("Key Priority:") }
                Field {
                    id: keyPriorityField
                    objectName: "keyPriorityField"
                    borderColor: keyPriorityBorderColor
                    color: keyPriorityBorderColor
                    onTextChanged: {
                        if (filling)
                            return
                        keyPriorityBorderColor = okColor
                        if (currentRow >= 0)
                            appCore.updateKeySubscriberPriorityOfKey(nameOfStation, uidOf(currentRow), text)
                    }
                }
            }
        }
    }
}
