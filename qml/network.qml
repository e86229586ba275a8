// Placeholder for the network window: its size and title only, until its contents land.
import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    objectName: "network"
    title: qsTr("Network")
    width: 300
    height: 300
    visible: true
}
