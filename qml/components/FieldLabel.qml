import QtQuick 2.15

// The label in front of a field of the station editor.
Text {
    width: 200
    height: 40
    verticalAlignment: Text.AlignVCenter
    font.pointSize: Theme.pointSize
    // A label longer than its width (narrow layout, Russian) is set smaller
    // rather than cut.
    fontSizeMode: Text.HorizontalFit
    minimumPointSize: Theme.pointSize - 3
}
