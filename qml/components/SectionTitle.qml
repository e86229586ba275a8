import QtQuick 2.15

// A red title over a section of the station editor.
Text {
    width: 405
    height: 40
    verticalAlignment: Text.AlignVCenter
    color: Theme.titleColor
    font.bold: true
    font.pointSize: Theme.pointSize
}
