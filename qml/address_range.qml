// Consecutive addresses for the stations selected in the navigator: from a
// first address, with one mask and gateway, each station shown with its
// address now and the one it would get before anything changes. A range
// that leaves the network or takes another station's address is refused
// with the reason.
import QtQuick 2.15
import QtQuick.Controls 2.15
import Configurator 1.0

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: rangeWindow
    objectName: "addressRange"

    // The selected stations' identifiers, in the navigator's order.
    property var ids: []

    title: qsTr("Addresses of the selected stations")
    width: 760
    height: 600
    minimumWidth: 640
    minimumHeight: 400
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(rangeWindow)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textPixelSize

    AddressRangePreview {
        id: preview
        objectName: "addressRangePreview"
        addresses: appCore ? appCore.addresses : null
    }

    DialogKeys {
        acceptEnabled: preview.ok
        onAccepted: rangeWindow.apply()
        onRejected: rangeWindow.close()
    }

    Component.onCompleted: {
        Documents.placeOverOwner(rangeWindow, 0)
        firstField.forceActiveFocus()
        // The first station's network is where the range starts.
        var first = ids.length > 0 ? preview.stationNetwork(ids[0]) : {}
        firstField.text = first.ip || ""
        maskField.text = first.mask || "255.255.255.0"
        gatewayField.text = first.gateway || "0.0.0.0"
        update()
    }

    function update() {
        preview.preview(ids, firstField.text, maskField.text, gatewayField.text)
    }

    function apply() {
        if (appCore.addresses.assignAddresses(ids, firstField.text, maskField.text, gatewayField.text))
            close()
        else
            update() // the project changed meanwhile: show why
    }

    Grid {
        id: fields
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 12
        columns: 2
        columnSpacing: 12
        rowSpacing: 8
        verticalItemAlignment: Grid.AlignVCenter

        Label { id: firstLabel; text: qsTr("First address:") }
        AddressField {
            id: firstField
            objectName: "rangeFirstField"
            Accessible.name: firstLabel.text
            onTextChanged: rangeWindow.update()
        }
        Label { id: maskLabel; text: qsTr("Network mask:") }
        AddressField {
            id: maskField
            objectName: "rangeMaskField"
            Accessible.name: maskLabel.text
            onTextChanged: rangeWindow.update()
        }
        Label { id: gatewayLabel; text: qsTr("Gateway:") }
        AddressField {
            id: gatewayField
            objectName: "rangeGatewayField"
            Accessible.name: gatewayLabel.text
            onTextChanged: rangeWindow.update()
        }
    }

    Label {
        id: verdict
        objectName: "rangeVerdict"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: fields.bottom
        anchors.margins: 12
        wrapMode: Text.Wrap
        font.bold: true
        color: preview.ok ? Theme.okColor : Theme.badColor
        text: preview.ok ? qsTr("Stations to readdress: %n.", "", preview.count) : Theme.keepTogether(preview.reason)
    }

    Rectangle {
        id: titles
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: verdict.bottom
        anchors.margins: 12
        height: 28
        color: Theme.barColor
        border.color: Theme.okColor
        Row {
            x: 6
            height: parent.height
            Repeater {
                model: [qsTr("Identifier"), qsTr("Name"), qsTr("Address now"), qsTr("New address")]
                Label {
                    width: rangeWindow.columnWidth(index)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    elide: Text.ElideRight
                    text: modelData
                }
            }
        }
    }

    function columnWidth(column) {
        return [140, titles.width - 140 - 2 * 150 - 20, 150, 150][column]
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titles.bottom
        anchors.bottom: buttons.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 10
        color: Theme.panelColor
        border.color: Theme.okColor

        ListView {
            id: rows
            objectName: "rangeRows"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: preview.rows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Stations to readdress")
            FocusRing { shown: rows.activeFocus }
            delegate: Row {
                x: 5
                height: 26
                Accessible.role: Accessible.ListItem
                Accessible.name: model.id + ", " + model.name + ", " + model.oldIp + " → " + model.newIp
                Label {
                    width: rangeWindow.columnWidth(0)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: model.id
                }
                Label {
                    width: rangeWindow.columnWidth(1)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: model.name
                }
                Label {
                    width: rangeWindow.columnWidth(2)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.secondaryTextColor
                    text: model.oldIp
                }
                Label {
                    width: rangeWindow.columnWidth(3)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    text: model.newIp
                }
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 10
        Button {
            objectName: "rangeApplyButton"
            text: qsTr("Apply")
            enabled: preview.ok
            highlighted: enabled
            Accessible.defaultButton: true
            onClicked: rangeWindow.apply()
        }
        Button {
            objectName: "rangeCancelButton"
            text: qsTr("Cancel")
            onClicked: rangeWindow.close()
        }
    }

    // An address field that takes, as the station editor's, only one to four
    // numbers of 0 to 255 separated by dots.
    component AddressField: TextField {
        width: 220
        selectByMouse: true
        validator: RegularExpressionValidator {
            regularExpression: /^((?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])\.){0,3}(?:[0-1]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])$/
        }
    }
}
