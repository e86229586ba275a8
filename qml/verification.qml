// The findings of a project or station check, one line each. Every
// verification window that exists takes every finding, whichever check or
// send it comes from.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "documents.js" as Documents

ApplicationWindow {
    id: verificationWindow
    objectName: "verification"
    title: qsTr("Verification")
    width: 400
    height: 400
    visible: true

    Component.onCompleted: Documents.placeOverOwner(verificationWindow, Documents.nextCascadeOffset())

    function addLine(text) {
        verificationText.append(text)
    }
    function addFinding(name, text) {
        addLine(name + " " + text)
    }

    Connections {
        target: appCore
        function onSendOkGeneric() { addLine(qsTr("The project does not contain errors")) }
        function onSendWrongGeneric() { addLine(qsTr("Something went wrong")) }
        function onSendWrongNameId(nameOfStation) { addFinding(nameOfStation, qsTr("name identifier for stations")) }
        function onSendWrongNameInGroupsId(nameOfGroup) { addFinding(nameOfGroup, qsTr("name identifier for groups")) }
        function onSendWrongName(nameOfStation) { addFinding(nameOfStation, qsTr("name for stations")) }
        function onSendWrongTypeAssign(nameOfStation) { addFinding(nameOfStation, qsTr("type of assignment")) }
        function onSendWrongIdKeyNotValid(nameOfStation) { addFinding(nameOfStation, qsTr("the key id is invalid")) }
        function onSendWrongIp(nameOfStation) { addFinding(nameOfStation, qsTr("IP is not valid")) }
        function onSendWrongMask(nameOfStation) { addFinding(nameOfStation, qsTr("mask is not valid")) }
        function onSendWrongGateway(nameOfStation) { addFinding(nameOfStation, qsTr("gateway is not valid")) }
        function onSendWrongNumberKeyNotValid(nameOfStation) {
            addFinding(nameOfStation, qsTr("this key number is not valid"))
        }
        function onSendWrongFunctionKeys(nameOfStation) { addFinding(nameOfStation, qsTr("function for keys")) }
        function onSendWrongCidId(nameOfStation) { addFinding(nameOfStation, qsTr("CID ID for stations")) }
        function onSendWrongMode(nameOfStation) { addFinding(nameOfStation, qsTr("a mode of this key is not valid")) }
        function onSendWrongPriority(nameOfStation) {
            addFinding(nameOfStation, qsTr("a priority of this key is not valid"))
        }
    }

    ScrollView {
        anchors.fill: parent
        TextArea {
            id: verificationText
            objectName: "verificationText"
            // Names come from the project: shown as they are, never as markup.
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font.pointSize: 11
        }
    }
}
