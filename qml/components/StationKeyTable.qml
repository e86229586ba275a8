import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

// The station editor's key table: one row per key of the station shown, the
// "+" and "-" buttons above it, and the function and assignment pickers of
// its rows. Every edit of a cell goes to the core at once; invalid values
// are shown red, never refused.
//
// Rows can be selected for work on many keys at once (Shift+click,
// Ctrl+click, "Select all keys" in the right-click menu; Ctrl+A stays "Save
// project as"): the menu sets the function, mode, priority or assignment of
// every selected key, or fills their assignments down counting up, each as
// one change in the core. The selection is kept by uid across a refill.
Item {
    id: keyTableArea
    objectName: "keyTableArea"

    // The identifier of the station shown; every key slot takes it.
    property string nameOfStation: ""
    // The current row, -1 for none.
    property int currentRow: -1

    property Component functionPicker: null
    property Component assignmentPicker: null

    // While the table is refilled, the next row the core's rows overwrite
    // (-1 outside a refill): the rows of the station shown before are
    // reused, so that the view keeps its delegates rather than making 32 or
    // 128 anew; those left over go when the refill ends.
    property int refillRow: -1

    // The key selected when the table was last emptied, and its station: an
    // undo or redo that shows the same station again selects it again.
    property string keptKey: ""
    property string keptKeyStation: ""

    width: 755

    // Function texts by code ("1" to "7"); index 0 is the empty code.
    readonly property var functionTexts: ["", qsTr("Direct connection: duplex"), qsTr("Group communication"),
        qsTr("Circular bond"), qsTr("Conference call"), qsTr("Telephone communications"),
        qsTr("Direct connection: simplex"), qsTr("Hung up")]

    function functionText(code) {
        var n = appCore.functionVerification(code) ? Number(code) : 0
        return functionTexts[n]
    }
    function functionCode(text) {
        if (text === "")
            return ""
        var n = functionTexts.indexOf(text)
        return n > 0 ? String(n) : ""
    }
    // Read by bindings, which run once more when the core goes before the
    // documents at exit.
    function takesNoAssignment(code) {
        return appCore ? !appCore.protocol.functionTakesAssignment(code) : true
    }
    // The station's fixed telephone block, as the core counts it.
    function isFixedKey(number) {
        return appCore ? appCore.protocol.isFixedKey(number) : false
    }
    function colourOf(ok) {
        return ok ? Theme.okColor : Theme.badColor
    }
    // The key calls a station or group the project does not have.
    function callsMissingTarget(code, assigned) {
        return appCore ? appCore.keyTables.callsMissingTarget(code, assigned) : false
    }
    function assignmentColour(code, assigned) {
        return colourOf((assigned !== "" || takesNoAssignment(code)) && !callsMissingTarget(code, assigned))
    }

    FunctionChoices { id: functionChoices }

    ListModel {
        id: keyModel
    }

    // --- the keyboard -----------------------------------------------------------
    // The selected cell: its row (the current row, -1 for none) and column
    // (0 number, 1 name, 2 function, 3 assignment). While the table has the
    // keyboard the selected cell has it (or, when the cell takes no focus,
    // its row); an edit gives it to the cell's text.
    property int selColumn: 0
    readonly property int columnCount: 4
    readonly property var columnTitles: [qsTr("Key block"), qsTr("Key Name"), qsTr("Key function"), qsTr("Appointment")]
    // The table, or a cell or row of it, has the keyboard.
    readonly property bool hasKeyboard: keyTable.activeFocus

    function cellAt(row, column) {
        var item = keyTable.itemAtIndex(row)
        return item ? item.cellAt(column) : null
    }

    // Selects a cell (the row becomes current) and gives it the keyboard.
    function selectCell(row, column) {
        endRefill()
        if (keyModel.count === 0) {
            keyTable.forceActiveFocus()
            return
        }
        row = Math.max(0, Math.min(row, keyModel.count - 1))
        selColumn = Math.max(0, Math.min(column, columnCount - 1))
        if (row !== currentRow)
            pressRow(row)
        keyTable.positionViewAtIndex(row, ListView.Contain)
        var item = keyTable.itemAtIndex(row)
        var cell = item ? item.cellAt(selColumn) : null
        if (cell && cell.enabled)
            cell.forceActiveFocus()
        else if (item)
            item.forceActiveFocus()
        else
            keyTable.forceActiveFocus()
    }

    // The keyboard is on the selected cell (selected or edited) or its row.
    function keyboardOnSelection(item) {
        if (!isRow(currentRow))
            return false
        var row = keyTable.itemAtIndex(currentRow)
        var cell = row ? row.cellAt(selColumn) : null
        return item !== null && (item === row || item === cell || (cell !== null && cell.editing))
    }

    // Into the table from Tab or a click beside the rows.
    function enterTable() {
        selectCell(currentRow >= 0 ? currentRow : 0, selColumn)
    }

    // Out of the table, to the control before or after it.
    function leaveTable(forward) {
        var next = keyTable.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus()
    }

    // Tab and Backtab: along the row, then on to the next row; past the
    // last (or first) cell the keyboard leaves the table.
    function tabFrom(row, column, forward) {
        var at = row * columnCount + column + (forward ? 1 : -1)
        if (at < 0 || at >= keyModel.count * columnCount) {
            leaveTable(forward)
            return
        }
        selectCell(Math.floor(at / columnCount), at % columnCount)
    }

    function pageOfRows() {
        return Math.max(1, Math.floor(keyTable.height / 39) - 1)
    }

    // Shift with the rows' keys selects the rows from the anchor, as
    // Shift+click does.
    function moveRow(to, modifiers) {
        endRefill()
        if (keyModel.count === 0)
            return
        to = Math.max(0, Math.min(to, keyModel.count - 1))
        // Ctrl moves the keyboard alone.
        if ((modifiers & Qt.ShiftModifier) || !(modifiers & Qt.ControlModifier))
            pressRowWith(to, modifiers & (Qt.ShiftModifier | Qt.ControlModifier), Qt.LeftButton)
        selectCell(to, selColumn)
    }

    // The picker of the selected cell, F4 or Alt+Down: the function's or the
    // assignment's.
    function openPickerAt(row, column) {
        var item = keyTable.itemAtIndex(row)
        if (item)
            item.openPicker(column)
    }

    function tableKeyPressed(event) {
        endRefill()
        var row = currentRow >= 0 ? currentRow : 0
        var column = selColumn
        var modifiers = event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)
        var ctrl = (modifiers & Qt.ControlModifier) !== 0
        if (keyModel.count === 0 && event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab) {
            event.accepted = false
            return
        }
        switch (event.key) {
        case Qt.Key_Up:
            moveRow(row - 1, modifiers)
            break
        case Qt.Key_Down:
            if (modifiers & Qt.AltModifier)
                openPickerAt(row, column)
            else
                moveRow(row + 1, modifiers)
            break
        case Qt.Key_PageUp:
            moveRow(row - pageOfRows(), modifiers)
            break
        case Qt.Key_PageDown:
            moveRow(row + pageOfRows(), modifiers)
            break
        case Qt.Key_Home:
            if (ctrl)
                moveRow(0, modifiers)
            else
                selectCell(row, 0)
            break
        case Qt.Key_End:
            if (ctrl)
                moveRow(keyModel.count - 1, modifiers)
            else
                selectCell(row, columnCount - 1)
            break
        case Qt.Key_Left:
            selectCell(row, column - 1)
            break
        case Qt.Key_Right:
            selectCell(row, column + 1)
            break
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
            var forward = event.key === Qt.Key_Tab && !(modifiers & Qt.ShiftModifier)
            // Ctrl+Tab leaves a table of 128 keys at once.
            if (ctrl || keyModel.count === 0)
                leaveTable(forward)
            else
                tabFrom(row, column, forward)
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_F2:
            var cell = cellAt(row, column)
            if (cell && !cell.startEditing() && event.key !== Qt.Key_F2)
                openPickerAt(row, column)
            break
        case Qt.Key_F4:
            openPickerAt(row, column)
            break
        case Qt.Key_Delete:
            var emptied = cellAt(row, column)
            if (emptied && emptied.text !== "" && emptied.startEditing()) {
                emptied.text = ""
                selectCell(row, column)
            }
            break
        case Qt.Key_Menu:
            keyMenu.popup(keyTable, 20, 40)
            break
        default:
            // A typed character starts an edit with it.
            var typed = event.text
            if (typed.length === 1 && typed.charCodeAt(0) >= 32 && typed.charCodeAt(0) !== 127
                    && !(modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))) {
                var target = cellAt(row, column)
                if (target && target.startEditing(typed))
                    break
            }
            event.accepted = false
            return
        }
        event.accepted = true
    }

    // An edit ended by a key: Return and Down move down, Up up, Tab and
    // Backtab along; Escape stays.
    function editLeft(row, column, key, modifiers) {
        switch (key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Down:
            selectCell(Math.min(row + 1, keyModel.count - 1), column)
            break
        case Qt.Key_Up:
            selectCell(row - 1, column)
            break
        case Qt.Key_Tab:
            tabFrom(row, column, !(modifiers & Qt.ShiftModifier))
            break
        case Qt.Key_Backtab:
            tabFrom(row, column, false)
            break
        default:
            selectCell(row, column)
        }
    }

    // A press on a cell selects it as the keyboard would.
    function noteCell(row, column) {
        selColumn = column
    }

    // The row Shift+click extends the selection from.
    property int anchorRow: -1
    property int selectedCount: 0
    // What the last bulk action has to say (fill down stopped at the range end).
    property string bulkMessage: ""

    function setSelected(row, on) {
        if (keyModel.get(row).selected === on)
            return
        keyModel.setProperty(row, "selected", on)
        selectedCount += on ? 1 : -1
    }
    function selectOnly(row) {
        endRefill()
        for (var i = 0; i < keyModel.count; ++i)
            setSelected(i, i === row)
        anchorRow = row
    }
    function selectAllKeys() {
        endRefill()
        for (var i = 0; i < keyModel.count; ++i)
            setSelected(i, true)
    }
    // A press on a cell: alone it selects that row only; Ctrl adds or
    // removes it, Shift selects from the anchor to it; a right press keeps
    // a selection the row is in and opens the menu.
    function pressRowWith(row, modifiers, button) {
        if (!isRow(row))
            return
        if (button === Qt.RightButton) {
            if (!keyModel.get(row).selected)
                selectOnly(row)
            keyMenu.popup()
        } else if (modifiers & Qt.ShiftModifier) {
            var from = anchorRow >= 0 && anchorRow < keyModel.count ? anchorRow : row
            if (!(modifiers & Qt.ControlModifier))
                selectOnly(-1)
            for (var i = Math.min(from, row); i <= Math.max(from, row); ++i)
                setSelected(i, true)
            anchorRow = from
        } else if (modifiers & Qt.ControlModifier) {
            setSelected(row, !keyModel.get(row).selected)
            anchorRow = row
        } else {
            selectOnly(row)
        }
    }
    // The selected keys' uids, in table order.
    function selectedUids() {
        endRefill()
        var uids = []
        for (var i = 0; i < keyModel.count; ++i)
            if (keyModel.get(i).selected)
                uids.push(keyModel.get(i).uid)
        return uids
    }
    function firstSelectedRow() {
        endRefill()
        for (var i = 0; i < keyModel.count; ++i)
            if (keyModel.get(i).selected)
                return i
        return -1
    }

    // field: "function", "mode", "priority" or "assignment".
    function setSelectedField(field, value) {
        bulkMessage = ""
        appCore.keyTables.setFieldOfKeys(nameOfStation, selectedUids(), field, value)
    }
    function fillDownSelected(first) {
        bulkMessage = appCore.keyTables.fillDownAssignments(nameOfStation, selectedUids(), first)
    }

    // The core changed this station's keys: the rows are filled again, the
    // selection and the current row kept by uid.
    property var keptSelection: null
    property string keptCurrentUid: ""
    function beginReload() {
        var uids = {}
        var list = selectedUids()
        for (var i = 0; i < list.length; ++i)
            uids[list[i]] = true
        keptSelection = uids
        keptCurrentUid = isRow(currentRow) ? uidOf(currentRow) : ""
    }
    function endReload() {
        var uids = keptSelection
        keptSelection = null
        endRefill()
        if (!uids)
            return
        for (var i = 0; i < keyModel.count; ++i) {
            var uid = keyModel.get(i).uid
            if (uids[uid])
                setSelected(i, true)
            if (uid === keptCurrentUid)
                pressRow(i)
        }
    }

    function appendKeyRow(uid, number, name, code, assigned) {
        var text = functionText(code)
        var numberColour = colourOf(appCore.keyVerification(nameOfStation, number))
        var nameColour = colourOf(name !== "")
        var functionColour = colourOf(text !== "")
        var assignedColour = assignmentColour(code, assigned)
        var row = {
            "uid": uid, "borderSize": 1, "selected": false,
            "number": number, "numberColor": numberColour, "borderNumberColor": numberColour,
            "name": name, "nameColor": nameColour, "borderNameColor": nameColour,
            "functionName": text, "functionNameColor": functionColour, "borderFunctionNameColor": functionColour,
            "assignedName": assigned, "assignedNameColor": assignedColour, "borderAssignedNameColor": assignedColour
        }
        if (refillRow >= 0 && refillRow < keyModel.count)
            keyModel.set(refillRow++, row)
        else {
            keyModel.append(row)
            if (refillRow >= 0)
                refillRow = keyModel.count
        }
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
            keyTableArea.forceActiveFocus()
        keptKey = currentRow >= 0 && currentRow < keyModel.count ? uidOf(currentRow) : ""
        keptKeyStation = nameOfStation
        currentRow = -1
        // Another station's keys are entered from their first cell.
        selColumn = 0
        // Rows come back unselected: a reload keeps its selection itself.
        anchorRow = -1
        selectedCount = 0
        if (refillRow < 0)
            Qt.callLater(endRefill)
        refillRow = 0
        // The next station's keys are shown from the first, as when the
        // rows were made anew.
        keyTable.positionViewAtBeginning()
    }

    // Emptied at once: nothing of a removed project stays.
    function emptyKeys() {
        clearKeys()
        endRefill()
    }

    // Whatever reads or changes the rows ends a refill first: the rows left
    // over from the station shown before go.
    function endRefill() {
        if (refillRow < 0)
            return
        if (refillRow < keyModel.count)
            keyModel.remove(refillRow, keyModel.count - refillRow)
        refillRow = -1
    }

    // The key with this uid becomes current as a press makes it, and is
    // scrolled into view (a finding of the verification window, an undo or
    // redo). After an undo or redo with no key given: the key selected
    // before, when the table shows the same station again (or the current
    // key, when the table was not refilled).
    function showKey(uid) {
        endRefill()
        if (uid === "" && isRow(currentRow))
            return
        var wanted = uid !== "" ? uid : (keptKeyStation === nameOfStation ? keptKey : "")
        if (wanted === "")
            return
        for (var row = 0; row < keyModel.count; ++row) {
            if (uidOf(row) === wanted) {
                pressRow(row)
                keyTable.positionViewAtIndex(row, ListView.Contain)
                return
            }
        }
    }

    function isRow(row) {
        endRefill()
        return row >= 0 && row < keyModel.count
    }

    // A cell of the row was pressed.
    function pressRow(row) {
        endRefill()
        if (currentRow >= 0 && currentRow < keyModel.count)
            keyModel.setProperty(currentRow, "borderSize", 1)
        currentRow = row
        keyModel.setProperty(row, "borderSize", 2)
        appCore.getSubscriberListPriorityOfKeys(nameOfStation, uidOf(row))
    }

    // A "..." button of the row: the row becomes current without the thick
    // border and without refreshing the key panel.
    function markRow(row) {
        endRefill()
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
        keyModel.setProperty(row, "numberColor", Theme.okColor)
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
        setColours(row, "name", Theme.okColor)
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
        setColours(row, "functionName", Theme.okColor)
        appCore.updateKeySubscriberFunctionOfKey(nameOfStation, uidOf(row), code)
        if (!appCore.functionVerification(code))
            setColours(row, "functionName", Theme.badColor)
        if (takesNoAssignment(code)) {
            if (keyModel.get(row).assignedName !== "")
                editAssignment(row, "")
            setColours(row, "assignedName", Theme.okColor)
        }
    }
    function finishFunction(row, text) {
        if (!isRow(row))
            return
        var code = functionCode(text)
        if (text === "" || !appCore.functionVerification(code))
            setColours(row, "functionName", Theme.badColor)
    }

    function editAssignment(row, text) {
        if (!isRow(row))
            return
        takeRow(row)
        keyModel.setProperty(row, "assignedName", text)
        setColours(row, "assignedName", Theme.okColor)
        appCore.updateKeySubscriberAssignedOfKey(nameOfStation, uidOf(row), text)
    }
    function finishAssignment(row, text) {
        if (!isRow(row))
            return
        var code = functionCode(keyModel.get(row).functionName)
        if ((text === "" && !takesNoAssignment(code)) || callsMissingTarget(code, text))
            setColours(row, "assignedName", Theme.badColor)
    }

    function addKey() {
        endRefill()
        appCore.addNewKeyBlock(nameOfStation)
    }

    function removeKey() {
        endRefill()
        if (keyModel.count === 0 || currentRow < 0)
            return
        var row = currentRow
        keyModel.setProperty(row, "borderSize", 1)
        appCore.deleteBlock(nameOfStation, uidOf(row))
        setSelected(row, false)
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
        // Inside the screen, its frame's borders included.
        picker.x = Math.max(0, Math.min(picker.x, Screen.desktopAvailableWidth - picker.width - 5))
        picker.y = Math.max(0, Math.min(picker.y, Screen.desktopAvailableHeight - picker.height - 10))
        picker.show()
        picker.requestActivate()
        return picker
    }

    function openFunctionPicker(row, cell) {
        markRow(row)
        if (!functionPicker)
            functionPicker = Qt.createComponent("../subscriber_window.qml")
        return openPicker(functionPicker, cell, { "mainText": cell.text, "mainNumber": row + 1 })
    }

    function openAssignmentPicker(row, cell) {
        markRow(row)
        if (!assignmentPicker)
            assignmentPicker = Qt.createComponent("../assignment_list.qml")
        return openPicker(assignmentPicker, cell, {})
    }

    // The function picker confirmed a code for the current row.
    function applyChosenFunction(code) {
        endRefill()
        if (currentRow < 0 || currentRow >= keyModel.count)
            return
        var row = currentRow
        var text = functionText(code)
        if (text !== keyModel.get(row).functionName)
            editFunction(row, text)
        // The function's default priority and mode come from the core.
        var priority = appCore.protocol.functionDefaultPriority(code)
        if (priority !== "") {
            appCore.updateKeySubscriberPriorityOfKey(nameOfStation, uidOf(row), priority)
            appCore.updateKeySubscriberModeOfKey(nameOfStation, uidOf(row), appCore.protocol.functionDefaultMode(code))
        }
        // The key panel shows at once the mode and priority that will be sent.
        appCore.getSubscriberListPriorityOfKeys(nameOfStation, uidOf(row))
        // The function with its priority and mode is one step.
        appCore.history.endFieldVisit()
    }

    function applyChosenAssignment(text) {
        endRefill()
        if (currentRow < 0 || currentRow >= keyModel.count)
            return
        if (text !== keyModel.get(currentRow).assignedName)
            editAssignment(currentRow, text)
        finishAssignment(currentRow, text)
        appCore.history.endFieldVisit()
    }

    // The "..." of a cell. Drawn like the other buttons but without a full
    // control: a table shows two in every row.
    component PickerButton: Rectangle {
        id: pickerButton
        // What the button does, for its tooltip and a screen reader.
        property string tip: ""
        signal clicked()
        width: 30
        height: 30
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        color: pickerArea.pressed ? Theme.buttonDownColor : Theme.buttonColor
        Accessible.role: Accessible.Button
        Accessible.name: tip
        Accessible.onPressAction: pickerButton.clicked()
        ToolTip.visible: pickerArea.containsMouse
        ToolTip.delay: 600
        ToolTip.text: tip
        Text {
            anchors.centerIn: parent
            text: "..."
            Accessible.ignored: true
        }
        MouseArea {
            id: pickerArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                forceActiveFocus()
                parent.clicked()
            }
        }
    }

    Button {
        id: plusButton
        objectName: "plusButton"
        anchors.bottom: parent.top
        anchors.bottomMargin: 5
        width: 40
        height: 40
        text: "+"
        onClicked: addKey()
        Accessible.name: qsTr("Add a key")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Add a key")
    }

    Button {
        id: minusButton
        objectName: "minusButton"
        anchors.bottom: parent.top
        anchors.bottomMargin: 5
        anchors.left: plusButton.right
        anchors.leftMargin: 5
        width: 40
        height: 40
        text: "-"
        onClicked: removeKey()
        Accessible.name: qsTr("Remove the current key")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Remove the current key")
    }

    Menu {
        id: keyMenu
        objectName: "keyMenu"
        width: 600
        font.family: Theme.fontFamily
        font.pointSize: Theme.pointSize
        MenuItem {
            objectName: "selectAllKeysEntry"
            text: qsTr("Select all keys")
            onTriggered: selectAllKeys()
        }
        MenuSeparator {}
        Menu {
            objectName: "setFunctionMenu"
            font: keyMenu.font
            width: 320
            title: qsTr("Function of the selected keys")
            enabled: selectedCount > 0
            // The function picker's list, in its order and words.
            Repeater {
                model: functionChoices.entries
                MenuItem {
                    objectName: "setFunctionEntry" + modelData.code
                    text: modelData.text
                    onTriggered: setSelectedField("function", modelData.code)
                }
            }
        }
        Menu {
            objectName: "setModeMenu"
            font: keyMenu.font
            width: 200
            title: qsTr("Mode of the selected keys")
            enabled: selectedCount > 0
            MenuItem { text: qsTr("fixation"); onTriggered: setSelectedField("mode", "1") }
            MenuItem { text: qsTr("no fixation"); onTriggered: setSelectedField("mode", "2") }
        }
        Menu {
            objectName: "setPriorityMenu"
            font: keyMenu.font
            width: 200
            title: qsTr("Priority of the selected keys")
            enabled: selectedCount > 0
            Repeater {
                model: 8
                MenuItem {
                    objectName: "setPriorityEntry" + (index + 1)
                    text: String(index + 1)
                    onTriggered: setSelectedField("priority", String(index + 1))
                }
            }
        }
        MenuItem {
            objectName: "setAssignmentEntry"
            text: qsTr("Assignment of the selected keys…")
            enabled: selectedCount > 0
            onTriggered: bulkDialog.ask("assignment")
        }
        MenuItem {
            objectName: "fillDownEntry"
            text: qsTr("Fill down assignments, counting up…")
            enabled: selectedCount > 0
            onTriggered: bulkDialog.ask("fill")
        }
        MenuSeparator {}
        MenuItem {
            objectName: "copyKeyTableEntry"
            text: qsTr("Copy key table to the stations selected in the navigator…")
            enabled: keyModel.count > 0
            onTriggered: appCore.keyTables.requestKeyTableCopy(nameOfStation)
        }
        MenuItem {
            objectName: "saveTemplateEntry"
            text: qsTr("Save key table as template…")
            enabled: keyModel.count > 0
            onTriggered: bulkDialog.ask("template")
        }
    }

    Connections {
        target: appCore ? appCore.keyTables : null
        function onKeyTemplateFailed(templateName, reason) {
            if (bulkDialog.opened)
                bulkMessage = reason
        }
    }

    // Asks for the one text a bulk action needs: the assignment, the first
    // assignment of a fill down, or a template's name.
    Popup {
        id: bulkDialog
        objectName: "keyBulkDialog"
        property string action: ""
        x: 60
        y: 60
        width: 600
        modal: true
        focus: true
        padding: 14
        font.family: Theme.fontFamily
        font.pointSize: Theme.pointSize

        // The single key's assignment picker, its choice going into the field.
        property var targetPicker: null
        function openTargetPicker() {
            if (targetPicker)
                targetPicker.destroy()
            if (!assignmentPicker)
                assignmentPicker = Qt.createComponent("../assignment_list.qml")
            targetPicker = openPicker(assignmentPicker, bulkPickerButton, { "relayChoice": false })
            if (targetPicker)
                targetPicker.chosen.connect(function(identifier) {
                    bulkField.text = identifier
                    bulkField.forceActiveFocus()
                })
        }
        onClosed: {
            if (targetPicker)
                targetPicker.destroy()
            targetPicker = null
        }

        // What the field's assignment (or the assignments a fill down counts
        // up to) names that the project does not have.
        readonly property string unknownTargetsText: {
            if (!opened || action === "template" || !appCore)
                return ""
            var wanted = action === "fill" ? appCore.keyTables.fillDownTargets(bulkField.text, selectedCount)
                                           : [bulkField.text.trim()]
            var missing = appCore.keyTables.missingTargets(wanted)
            if (missing.length === 0)
                return ""
            var shown = missing.slice(0, 5).join(", ") + (missing.length > 5 ? ", …" : "")
            return action === "fill"
                    ? qsTr("Not in the project (%n of the targets): %1", "", missing.length).arg(shown)
                    : qsTr("Not in the project: %1").arg(shown)
        }

        function ask(what) {
            action = what
            bulkMessage = ""
            var row = firstSelectedRow()
            if (what === "template")
                bulkField.text = ""
            else
                bulkField.text = row >= 0 && keyModel.get(row).assignedName !== ""
                        ? keyModel.get(row).assignedName : (what === "fill" ? "CID 100" : "")
            open()
            bulkField.forceActiveFocus()
            bulkField.selectAll()
        }
        function accept() {
            if (action === "assignment") {
                setSelectedField("assignment", bulkField.text.trim())
            } else if (action === "fill") {
                fillDownSelected(bulkField.text)
                if (bulkMessage !== "")
                    return // stays open with the message
            } else if (action === "template") {
                if (!appCore.keyTables.saveKeyTemplate(nameOfStation, bulkField.text))
                    return
            }
            close()
        }

        Column {
            spacing: 10
            width: parent.width
            Label {
                width: parent.width
                wrapMode: Text.Wrap
                text: bulkDialog.action === "template"
                      ? qsTr("Name of the template (kept for you, in every project):")
                      : bulkDialog.action === "fill"
                        ? qsTr("Assignment of the first selected key; the next ones count up (%n key(s)):", "",
                               selectedCount)
                        : qsTr("Assignment of the %n selected key(s):", "", selectedCount)
            }
            // The assignment is typed, or chosen with the single key's picker.
            Row {
                width: parent.width
                spacing: 6
                TextField {
                    id: bulkField
                    objectName: "keyBulkField"
                    width: parent.width - (bulkPickerButton.visible ? bulkPickerButton.width + parent.spacing : 0)
                    selectByMouse: true
                    onAccepted: bulkDialog.accept()
                }
                Button {
                    id: bulkPickerButton
                    objectName: "keyBulkPickerButton"
                    visible: bulkDialog.action !== "template"
                    width: 45
                    height: bulkField.height
                    text: "..."
                    onClicked: bulkDialog.openTargetPicker()
                }
            }
            // Targets the project does not have: the keys would call nowhere.
            Label {
                objectName: "keyBulkUnknownTargets"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                visible: text !== ""
                color: Theme.badColor
                text: Theme.keepTogether(bulkDialog.unknownTargetsText)
            }
            Label {
                objectName: "keyBulkMessage"
                width: parent.width
                wrapMode: Text.Wrap
                visible: text !== ""
                color: Theme.warningColor
                text: Theme.keepTogether(bulkMessage)
            }
            Row {
                spacing: 8
                anchors.right: parent.right
                Button {
                    objectName: "keyBulkOk"
                    text: qsTr("Ok")
                    onClicked: bulkDialog.accept()
                }
                Button {
                    objectName: "keyBulkCancel"
                    text: bulkMessage !== "" ? qsTr("Close") : qsTr("Cancel")
                    onClicked: bulkDialog.close()
                }
            }
        }
    }

    Item {
        id: tableArea
        width: parent.width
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
            ScrollBar.vertical: ListScrollBar {}
            // One stop of the Tab chain; inside it the keys move between the
            // cells (tableKeyPressed), also the keys a cell's edit hands on.
            activeFocusOnTab: true
            Keys.onPressed: tableKeyPressed(event)
            // The view keeps the last cell that had the keyboard, maybe of
            // another station: the keyboard comes in on the selected cell.
            onActiveFocusChanged: if (activeFocus && !keyboardOnSelection(Window.activeFocusItem)) enterTable()
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("Key table")
            Accessible.description: keyModel.count === 0 ? qsTr("No keys") : qsTr("%n key(s)", "", keyModel.count)

            delegate: Item {
                id: keyRow
                objectName: "keyRow" + index
                readonly property bool fixedKey: isFixedKey(model.number)
                readonly property bool noAssignment: takesNoAssignment(functionCode(model.functionName))
                // "key 5", or the row's place for a key without a number.
                readonly property string keyLabel: model.number !== "" ? qsTr("key %1").arg(model.number)
                                                                      : qsTr("row %1").arg(index + 1)
                readonly property bool keyboardRow: keyTableArea.hasKeyboard && index === currentRow

                Accessible.role: Accessible.Row
                Accessible.name: keyLabel
                Accessible.description: [model.name, model.functionName, model.assignedName]
                                        .filter(function(part) { return part !== "" }).join(", ")
                Accessible.focusable: true
                Accessible.focused: activeFocus

                function cellAt(column) {
                    return [numberCell, nameCell, functionCell, assignmentCell][column]
                }
                function cellName(column) {
                    return columnTitles[column] + ", " + keyLabel
                }
                function stateOf(colour) {
                    return colour === Theme.badColor ? qsTr("not valid") : ""
                }
                function openPicker(column) {
                    if (column === 2 && !fixedKey)
                        keep(openFunctionPicker(index, functionCell))
                    else if (column === 3 && !noAssignment)
                        keep(openAssignmentPicker(index, assignmentCell))
                }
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

                EditCell {
                    id: numberCell
                    objectName: "numberCell"
                    column: 0
                    accessibleName: keyRow.cellName(0)
                    accessibleState: keyRow.stateOf(model.borderNumberColor)
                    selectedCell: keyRow.keyboardRow && selColumn === 0
                    onEditLeft: keyTableArea.editLeft(index, 0, key, modifiers)
                    color: model.selected ? Theme.multiSelectionColor : Theme.panelColor
                    onCellPressedWith: pressRowWith(index, modifiers, button)
                    width: 100
                    text: model.number
                    enabled: !keyRow.fixedKey
                    textColor: keyRow.fixedKey ? Theme.fixedKeyColor : Theme.keyTextColor
                    border.width: model.borderSize
                    border.color: model.borderNumberColor
                    onCellPressed: {
                        pressRow(index)
                        noteCell(index, column)
                    }
                    onTextChanged: if (text !== model.number) editNumber(index, text)
                    onEditingFinished: {
                        giveUpFocus()
                        finishNumber(index, text)
                    }
                }
                EditCell {
                    id: nameCell
                    objectName: "nameCell"
                    column: 1
                    accessibleName: keyRow.cellName(1)
                    accessibleState: keyRow.stateOf(model.borderNameColor)
                    selectedCell: keyRow.keyboardRow && selColumn === 1
                    onEditLeft: keyTableArea.editLeft(index, 1, key, modifiers)
                    color: model.selected ? Theme.multiSelectionColor : Theme.panelColor
                    onCellPressedWith: pressRowWith(index, modifiers, button)
                    x: 99
                    width: 200
                    text: model.name
                    enabled: !keyRow.fixedKey
                    textColor: keyRow.fixedKey ? Theme.fixedKeyColor : Theme.keyTextColor
                    border.width: model.borderSize
                    border.color: model.borderNameColor
                    onCellPressed: {
                        pressRow(index)
                        noteCell(index, column)
                    }
                    onTextChanged: if (text !== model.name) editName(index, text)
                    onEditingFinished: finishName(index, text)
                }
                EditCell {
                    id: functionCell
                    objectName: "functionCell"
                    column: 2
                    accessibleName: keyRow.cellName(2)
                    accessibleState: keyRow.stateOf(model.borderFunctionNameColor)
                    selectedCell: keyRow.keyboardRow && selColumn === 2
                    onEditLeft: keyTableArea.editLeft(index, 2, key, modifiers)
                    color: model.selected ? Theme.multiSelectionColor : Theme.panelColor
                    onCellPressedWith: pressRowWith(index, modifiers, button)
                    x: 298
                    width: 300
                    text: model.functionName
                    enabled: !keyRow.fixedKey
                    textColor: keyRow.fixedKey ? Theme.fixedKeyColor : Theme.keyTextColor
                    border.width: model.borderSize
                    border.color: model.borderFunctionNameColor
                    onCellPressed: {
                        pressRow(index)
                        noteCell(index, column)
                    }
                    onTextChanged: if (text !== model.functionName) editFunction(index, text)
                    onEditingFinished: finishFunction(index, text)

                    PickerButton {
                        objectName: "functionPickerButton"
                        tip: qsTr("Choose the function from a list (F4)")
                        visible: !keyRow.fixedKey
                        onClicked: keyRow.keep(openFunctionPicker(index, functionCell))
                    }
                }
                EditCell {
                    id: assignmentCell
                    objectName: "assignmentCell"
                    column: 3
                    accessibleName: keyRow.cellName(3)
                    accessibleState: keyRow.stateOf(model.borderAssignedNameColor)
                    selectedCell: keyRow.keyboardRow && selColumn === 3
                    onEditLeft: keyTableArea.editLeft(index, 3, key, modifiers)
                    color: model.selected ? Theme.multiSelectionColor : Theme.panelColor
                    onCellPressedWith: pressRowWith(index, modifiers, button)
                    x: 597
                    width: 150
                    text: model.assignedName
                    readOnly: keyRow.noAssignment
                    textColor: model.assignedNameColor
                    border.width: model.borderSize
                    border.color: model.borderAssignedNameColor
                    onCellPressed: {
                        pressRow(index)
                        noteCell(index, column)
                    }
                    onTextChanged: if (text !== model.assignedName) editAssignment(index, text)
                    onEditingFinished: finishAssignment(index, text)

                    PickerButton {
                        objectName: "assignmentPickerButton"
                        tip: qsTr("Choose the station or group from a list (F4)")
                        visible: !keyRow.noAssignment
                        onClicked: keyRow.keep(openAssignmentPicker(index, assignmentCell))
                    }
                }
            }
        }
    }
}
