import QtQuick 2.15
import QtQuick.Controls 2.15

// The station editor's mode and priority of the current key, shown while a
// row of the key table is current. A change goes to the core for that key.
Column {
    id: keyInformation
    objectName: "keyInformation"

    // The identifier of the station shown, and the table whose current key
    // this panel shows.
    property string nameOfStation: ""
    property StationKeyTable keyTable: null
    readonly property int currentRow: keyTable ? keyTable.currentRow : -1

    // The widths of the labels and of the fields (narrower in the narrow layout).
    property int labelWidth: 200
    property int fieldWidth: 200

    property color keyPriorityBorderColor: Theme.okColor
    property color keyModeBorderColor: Theme.okColor

    // Set while the core fills the panel: a value that comes from the core
    // is not sent back to it.
    property bool filling: false

    spacing: 5

    function fillKeyPanel(mode, priority) {
        filling = true
        keyPriorityField.text = priority
        keyPriorityBorderColor = priority !== "" ? Theme.okColor : Theme.badColor
        keyModeBox.currentIndex = mode === "1" ? 0 : (mode === "2" ? 1 : -1)
        keyModeBorderColor = keyModeBox.currentIndex >= 0 ? Theme.okColor : Theme.badColor
        filling = false
    }

    // Nothing chosen, plain borders.
    function clear() {
        fillKeyPanel("", "")
        keyPriorityBorderColor = keyModeBorderColor = Theme.okColor
    }

    SectionTitle {
        objectName: "keyInformationTitle"
        width: labelWidth + 5 + fieldWidth
        text: currentRow >= 0 ? qsTr("Key information") : ""
    }

    Rectangle {
        id: keyPanel
        objectName: "keyPanel"
        width: labelWidth + fieldWidth
        height: 80
        color: Theme.panelColor
        visible: currentRow >= 0

        Row {
            FieldLabel { width: labelWidth; text: qsTr("Key Mode:") }
            ChoiceBox {
                id: keyModeBox
                objectName: "keyModeBox"
                width: fieldWidth
                height: 40
                font.bold: true
                font.pointSize: Theme.pointSize
                model: [qsTr("fixation"), qsTr("no fixation")]
                currentIndex: -1
                // A choice is a step of its own once the box loses the focus.
                onActiveFocusChanged: if (!activeFocus) appCore.history.endFieldVisit()
                Accessible.name: qsTr("Key Mode:") + " " + displayText
                background: Rectangle {
                    color: keyModeBox.down ? Theme.buttonDownColor : Theme.buttonColor
                    border.width: 1
                    border.color: keyModeBorderColor
                    FocusRing {
                        anchors.margins: -Theme.focusWidth
                        shown: keyModeBox.activeFocus
                    }
                }
                onCurrentIndexChanged: {
                    if (filling || currentRow < 0 || currentIndex < 0)
                        return
                    appCore.updateKeySubscriberModeOfKey(nameOfStation, keyTable.uidOf(currentRow),
                                                         String(currentIndex + 1))
                    keyModeBorderColor = Theme.okColor
                }
            }
        }
        Row {
            y: 40
            FieldLabel { width: labelWidth; text: qsTr("Key Priority:") }
            InputField {
                id: keyPriorityField
                objectName: "keyPriorityField"
                width: fieldWidth
                label: qsTr("Key Priority:")
                onEditingFinished: if (activeFocus) moveOn()
                borderColor: keyPriorityBorderColor
                color: keyPriorityBorderColor
                onTextChanged: {
                    if (filling)
                        return
                    keyPriorityBorderColor = Theme.okColor
                    if (currentRow >= 0)
                        appCore.updateKeySubscriberPriorityOfKey(nameOfStation, keyTable.uidOf(currentRow), text)
                }
            }
        }
    }
}
