// Placeholder for the station editor: its size and look only, until it lands.
import QtQuick 2.15

Rectangle {
    objectName: "subscriber"
    width: 750
    height: 742
    color: "#F8FACF"
    visible: false
}
