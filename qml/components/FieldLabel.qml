import QtQuick 2.15

// The label in front of a field of the station editor.
Text {
    width: 200
    height: 40
    verticalAlignment: Text.AlignVCenter
    font.pointSize: Theme.pointSize
}
