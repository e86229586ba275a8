import QtQuick 2.15
import QtQuick.Controls 2.15

// The station editor's network data of the station shown: its identifier,
// name, IP address, network mask and gateway. Each change goes to the core
// at once. The address fields are checked by the core's own rule as the
// user types: a text no further typing can make an address (or a mask)
// turns red at once, one typed halfway when the field is left; a line under
// the fields says what is wrong. Every character typed stays: "300.1.1.1"
// is shown red, not cut to "30.1.1.1".
Column {
    id: networkPanel
    objectName: "stationInformation"

    // The identifier of the station shown; every station slot takes it.
    property string nameOfStation: ""
    // The widths of the labels and of the fields (narrower in the narrow layout).
    property int labelWidth: 200
    property int fieldWidth: 200
    property color ipBorderColor: Theme.okColor
    property color maskBorderColor: Theme.okColor
    property color gatewayBorderColor: Theme.okColor

    // Set while the core fills the fields: a value that comes from the core
    // is not sent back to it.
    property bool filling: false

    // The user has changed the station's identifier: the editor follows it,
    // so that later edits reach the same station.
    signal identifierEdited(string identifier)

    spacing: 5

    // Red when verification would refuse the text; a text typed halfway
    // ("192.168") is red only once the user has left the field.
    function colourOf(check, typing) {
        var fine = check.state === "valid" || (check.state === "incomplete" && typing)
        return fine ? Theme.okColor : Theme.badColor
    }

    // The field's text was set (typing is false) or changed by the user.
    function recheck(field, typing) {
        field.check = appCore.addresses.checkAddressField(field.checkKind, field.text)
        field.typing = typing
        return colourOf(field.check, typing)
    }

    function fillStation(name, id, ip, mask, gateway) {
        filling = true
        stationNameField.text = name
        stationNumberField.text = id
        ipField.text = ip
        ipBorderColor = recheck(ipField, false)
        maskField.text = mask
        maskBorderColor = recheck(maskField, false)
        gatewayField.text = gateway
        gatewayBorderColor = recheck(gatewayField, false)
        filling = false
    }

    // Empty fields with plain borders.
    function clear() {
        fillStation("", "", "", "", "")
        ipBorderColor = maskBorderColor = gatewayBorderColor = Theme.okColor
    }

    function commitStationId(text) {
        if (nameOfStation === "" || text === nameOfStation)
            return
        appCore.sendPositionInListOfStation()
        appCore.updateStationId(nameOfStation, text)
        identifierEdited(text)
        appCore.updateAllViewsWithPostion()
    }

    component AddressField: InputField {
        id: addressField
        // "ip", "mask" or "gateway", for the core's check.
        property string checkKind: "ip"
        // The core's check of the text: { state, hint }.
        property var check: ({ "state": "valid", "hint": "" })
        // Changed by the user and not yet left.
        property bool typing: false
        // The hint explains a red field; a text still being typed is left alone.
        readonly property bool showsHint: check.hint !== "" && check.state !== "valid"
                                          && !(check.state === "incomplete" && typing)

        color: borderColor
        rightPadding: prefixText.visible ? prefixText.width + 12 : padding


        // A valid mask's prefix length, faint at the end of the field.
        Text {
            id: prefixText
            objectName: addressField.objectName + "Prefix"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: addressField.checkKind === "mask" && addressField.check.state === "valid"
            text: visible ? addressField.check.hint : ""
            color: Theme.secondaryTextColor
            font.pointSize: Theme.pointSize
        }
    }

    SectionTitle {
        width: labelWidth + 5 + fieldWidth
        text: qsTr("Station information")
    }

    Row {
        spacing: 5
        FieldLabel { width: labelWidth; text: qsTr("Station Number:") }
        InputField {
            id: stationNumberField
            width: fieldWidth
            objectName: "stationNumberField"
            onTextChanged: if (!filling) appCore.sendPositionInListOfStation()
            label: qsTr("Station Number:")
            onEditingFinished: {
                // Enter moves on to the next field; the focus loss finishes the edit, once.
                if (activeFocus)
                    moveOn()
                else
                    commitStationId(text)
            }
        }
    }
    Row {
        spacing: 5
        FieldLabel { width: labelWidth; text: qsTr("Station Name:") }
        InputField {
            id: stationNameField
            width: fieldWidth
            objectName: "stationNameField"
            label: qsTr("Station Name:")
            onEditingFinished: if (activeFocus) moveOn()
            onTextChanged: {
                if (filling)
                    return
                appCore.sendPositionInListOfStation()
                appCore.updateStationName(nameOfStation, text)
                // The station's own row, not the whole site, on every keystroke.
                appCore.project.updateStationRow(nameOfStation, nameOfStation)
            }
        }
    }
    Row {
        spacing: 5
        FieldLabel { width: labelWidth; text: qsTr("IP address:") }
        AddressField {
            id: ipField
            width: fieldWidth
            objectName: "ipField"
            checkKind: "ip"
            borderColor: ipBorderColor
            onTextChanged: {
                if (filling)
                    return
                ipBorderColor = recheck(ipField, true)
                appCore.updateStationIp(nameOfStation, text)
            }
            label: qsTr("IP address:")
            onEditingFinished: {
                ipBorderColor = recheck(ipField, false)
                if (activeFocus)
                    moveOn()
                else
                    appCore.saveIP(text)
            }
        }
    }
    Row {
        spacing: 5
        FieldLabel { width: labelWidth; text: qsTr("Network mask:") }
        AddressField {
            id: maskField
            width: fieldWidth
            objectName: "maskField"
            checkKind: "mask"
            borderColor: maskBorderColor
            onTextChanged: {
                if (filling)
                    return
                maskBorderColor = recheck(maskField, true)
                appCore.updateStationMaskNetwork(nameOfStation, text)
            }
            label: qsTr("Network mask:")
            onEditingFinished: {
                maskBorderColor = recheck(maskField, false)
                if (activeFocus)
                    moveOn()
            }
        }
    }
    Row {
        spacing: 5
        FieldLabel { width: labelWidth; text: qsTr("Gateway:") }
        AddressField {
            id: gatewayField
            width: fieldWidth
            objectName: "gatewayField"
            checkKind: "gateway"
            borderColor: gatewayBorderColor
            onTextChanged: {
                if (filling)
                    return
                gatewayBorderColor = recheck(gatewayField, true)
                appCore.updateStationGateway(nameOfStation, text)
            }
            label: qsTr("Gateway:")
            onEditingFinished: {
                gatewayBorderColor = recheck(gatewayField, false)
                if (activeFocus)
                    moveOn()
            }
        }
    }

    // What is wrong with each red field and how to fix it, under the fields
    // so that it hides none of them.
    Text {
        id: addressHints
        objectName: "addressHints"
        width: labelWidth + 5 + fieldWidth
        visible: text !== ""
        wrapMode: Text.Wrap
        // The hint quotes what was typed: never read as markup.
        textFormat: Text.PlainText
        color: Theme.badColor
        font.pointSize: Theme.smallPointSize
        text: {
            var lines = []
            var fields = [[ipField, qsTr("IP address:")], [maskField, qsTr("Network mask:")],
                          [gatewayField, qsTr("Gateway:")]]
            for (var i = 0; i < fields.length; ++i)
                if (fields[i][0].showsHint)
                    lines.push(fields[i][1] + " " + fields[i][0].check.hint)
            return Theme.keepTogether(lines.join("\n"))
        }
    }
}
