import QtQuick 2.15
import QtQuick.Window 2.15

// Return and Escape in a dialog: Return presses the button the keyboard is
// on, or else the dialog's default button (accepted()); Escape cancels
// (rejected()). In a question that loses data the default is the safe
// answer. Put one in the dialog's window.
Item {
    id: keys

    // False while Return has nothing to do (the default button is disabled).
    property bool acceptEnabled: true

    signal accepted()
    signal rejected()

    // A button (not a text field, which also has "pressed").
    function isButton(item) {
        return item !== null && item !== undefined && typeof item.checkable === "boolean"
                && typeof item.clicked === "function"
    }

    function returnPressed() {
        var window = keys.Window.window
        var focused = window ? window.activeFocusItem : null
        if (isButton(focused)) {
            if (focused.enabled)
                focused.clicked()
        } else if (acceptEnabled) {
            keys.accepted()
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: keys.returnPressed()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: keys.rejected()
    }
}
