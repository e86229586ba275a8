import QtQuick 2.15
import QtQuick.Controls 2.15

// A menu as wide as its longest entry, in either language: a fixed width
// cuts the longer Russian texts.
Menu {
    id: menu
    width: {
        var widest = 0
        for (var i = 0; i < count; ++i) {
            var item = itemAt(i)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        return Math.max(widest + leftPadding + rightPadding, implicitBackgroundWidth)
    }
}
