pragma Singleton
import QtQuick 2.15

// The colours and fonts of every document. Colours are kept as text: the
// documents also put them into list models, whose rows are compared with
// these values.
QtObject {
    // A valid value (text and border), cell borders, plain messages.
    readonly property string okColor: "#333"
    // An invalid value, a failed operation.
    readonly property string badColor: "red"
    // The red section titles ("Station information", "Group calls").
    readonly property string titleColor: "red"
    // Background of the navigator and the station editor.
    readonly property string canvasColor: "#F8FACF"
    // The selected navigator row and the active "Groups" strip.
    readonly property string selectionColor: "#D7C6A7"
    // Further navigator rows selected for work on many stations at once.
    readonly property string multiSelectionColor: "#EADFC8"
    // The "Groups" strip's label.
    readonly property string stripTextColor: "blue"
    // Panels, cells and fields.
    readonly property string panelColor: "white"
    // The menu bar, and the chosen entry of the function picker.
    readonly property string barColor: "#e1e1e2"
    // The menu bar's and the About box's frame.
    readonly property string frameColor: "#000000"
    // Small drawn buttons, and the key mode box, at rest and pressed.
    readonly property string buttonColor: "#e0e0e0"
    readonly property string buttonDownColor: "#d0d0d0"
    // Key table text: keys of the fixed telephone block, and the others.
    readonly property string fixedKeyColor: "green"
    readonly property string keyTextColor: "black"
    // Text beside the main text: menu shortcuts, a card's addresses.
    readonly property string secondaryTextColor: "#5a5a5a"
    // A caution that is not an error.
    readonly property string warningColor: "#b35900"
    // The project file message: its sign and heading, and the sign's mark.
    readonly property string alertColor: "#b00020"
    readonly property string alertMarkColor: "white"
    // A device of the programmer window that has not reported.
    readonly property string unknownStateColor: "grey"
    // Background of a hover hint (the site diagram's key numbers).
    readonly property string hintColor: "#fffff0"
    // The frame of the main window while a project file is held over it.
    readonly property string dropColor: "#1f5fbf"
    // The ring around the control, cell or row that the keyboard is on.
    readonly property string focusColor: "#0b57d0"
    readonly property int focusWidth: 2

    // Tool windows and pickers of a fixed size: no maximize button.
    readonly property int fixedWindowFlags: Qt.Window | Qt.CustomizeWindowHint | Qt.WindowTitleHint
                                            | Qt.WindowSystemMenuHint | Qt.WindowMinimizeButtonHint
                                            | Qt.WindowCloseButtonHint

    readonly property string fontFamily: "Arial"
    // Point sizes: the menus, the navigator, the groups editor's labels and
    // the programmer window's commands and header...
    readonly property int largePointSize: 14
    // ...table cells, fields and list entries...
    readonly property int pointSize: 12
    // ...and the verification text.
    readonly property int smallPointSize: 11
    // Pixel sizes of the tool windows and dialogs.
    readonly property int headingPixelSize: 15
    readonly property int textPixelSize: 14
    readonly property int messagePixelSize: 13
    readonly property int smallPixelSize: 12
    readonly property int finePixelSize: 11
    readonly property int alertMarkPixelSize: 22

    // A text made for a wrapping label, with what must never break across
    // lines held together: an identifier ("CID 101", "GR 3"), a port
    // setting ("115200-8-N-1") and a MAC written with hyphens. Addresses
    // and colon MACs are kept whole by the line breaking itself, as long
    // as a label wraps at words (never Text.WrapAnywhere).
    function keepTogether(text) {
        if (text === undefined || text === null)
            return ""
        return String(text)
            .replace(/\b(CID|GR) (-?\d+)/g, "$1\u00a0$2")
            .replace(/\b(\d+)-([5-8])-([NEOMS])-(1\.5|1|2)\b/g, "$1-\u2060$2-\u2060$3-\u2060$4")
            .replace(/\b[0-9A-Fa-f]{2}(-[0-9A-Fa-f]{2}){5}\b/g, function(mac) { return mac.replace(/-/g, "-\u2060") })
    }
}
