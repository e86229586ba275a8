import QtQuick 2.15

// The ring around what the keyboard is on (a cell, a row, a drawn button):
// drawn over the item, inside its edge, so that it hides none of its
// neighbours.
Rectangle {
    property bool shown: false

    anchors.fill: parent
    color: "transparent"
    border.color: Theme.focusColor
    border.width: Theme.focusWidth
    visible: shown
    z: 10
}
