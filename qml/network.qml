// The choice of the network card that datagrams leave through and that the
// status receiver listens on. One radio button per card, named exactly as
// the system names it; its IPv4 addresses are shown beside it so that the
// cards can be told apart, but what is saved is the name.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: networkWindow
    objectName: "network"

    property string defaultTitle: qsTr("Network")
    // The card that "Ok" saves.
    property string currentCardNetwork: ""

    title: defaultTitle
    width: 300
    height: 300
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Theme.fixedWindowFlags
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(networkWindow)

    Component.onCompleted: Documents.placeOverOwner(networkWindow, 0)

    // Return is "Ok" (unless the keyboard is on another button); Escape
    // closes the window saving nothing.
    DialogKeys {
        onAccepted: networkWindow.accept()
        onRejected: networkWindow.close()
    }
    // The keyboard starts on the card chosen, else on the first.
    onActiveChanged: {
        if (!active || (activeFocusItem && activeFocusItem !== contentItem))
            return
        for (var i = 0; i < cardRepeater.count; ++i) {
            var button = cardRepeater.itemAt(i)
            if (button && button.checked) {
                button.forceActiveFocus()
                return
            }
        }
        if (cardRepeater.count > 0)
            cardRepeater.itemAt(0).forceActiveFocus()
        else
            okButton.forceActiveFocus()
    }

    ListModel {
        id: listModelCards
        objectName: "listModelCards"
    }

    ButtonGroup {
        id: cardGroup
        exclusive: true
    }

    function addCard(name, selected) {
        listModelCards.append({ "name": name, "addresses": appCore.network.networkCardAddresses(name),
                                "selected": selected })
        if (selected)
            currentCardNetwork = name
    }

    function pick(name) {
        currentCardNetwork = name
        title = defaultTitle + " " + name
        console.log("clicked:", name)
    }

    function accept() {
        appCore.saveCurrentNetworkCard(currentCardNetwork)
        receiver.setCard(currentCardNetwork)
        close()
    }

    function cancel() {
        title = defaultTitle
        currentCardNetwork = ""
        for (var i = 0; i < cardRepeater.count; ++i) {
            var button = cardRepeater.itemAt(i)
            if (button)
                button.checked = false
        }
    }

    Connections {
        target: appCore
        function onAddNetworkListGroups(nameOfNetworkList) { addCard(nameOfNetworkList, false) }
        function onAddNetworkListGroupsOn(nameOfNetworkList) { addCard(nameOfNetworkList, true) }
    }

    ScrollView {
        id: cardArea
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttonStrip.top
        anchors.margins: 5
        clip: true

        Column {
            width: cardArea.availableWidth
            Repeater {
                id: cardRepeater
                model: listModelCards
                delegate: RadioButton {
                    id: cardButton
                    objectName: "card_" + model.name
                    width: parent.width
                    checked: model.selected
                    ButtonGroup.group: cardGroup
                    text: model.name
                    Accessible.name: model.name
                    Accessible.description: model.addresses
                    contentItem: Row {
                        leftPadding: cardButton.indicator.width + cardButton.spacing
                        spacing: 10
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: cardButton.text
                            // A card's name is shown, never read as markup.
                            textFormat: Text.PlainText
                            font: cardButton.font
                        }
                        Text {
                            objectName: "cardAddresses"
                            anchors.verticalCenter: parent.verticalCenter
                            text: model.addresses
                            textFormat: Text.PlainText
                            color: Theme.secondaryTextColor
                            font.pointSize: cardButton.font.pointSize > 0 ? cardButton.font.pointSize - 1 : 9
                        }
                    }
                    onClicked: pick(model.name)
                }
            }
        }
    }

    Label {
        objectName: "noCards"
        anchors.fill: cardArea
        visible: listModelCards.count === 0
        wrapMode: Text.Wrap
        text: qsTr("No network card was found.")
    }

    Item {
        id: buttonStrip
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60

        Button {
            id: okButton
            objectName: "okButton"
            highlighted: true
            Accessible.defaultButton: true
            Accessible.description: qsTr("Saves the chosen card and closes the window")
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            text: qsTr("Ok")
            onClicked: accept()
        }
        Button {
            objectName: "cancelButton"
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 5
            text: qsTr("Cancel")
            Accessible.description: qsTr("Clears the choice")
            onClicked: cancel()
        }
    }
}
