// A button of a fixed width whose text is set in a smaller type when a
// translation would not fit, instead of being cut.
import QtQuick 2.15
import QtQuick.Controls 2.15

Button {
    id: control

    contentItem: Text {
        text: control.text
        font: control.font
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        minimumPointSize: 7
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // The stock button's colours.
        color: control.checked || control.highlighted ? control.palette.brightText
             : control.flat && !control.down ? (control.visualFocus ? control.palette.highlight : control.palette.windowText)
             : control.palette.buttonText
    }
}
