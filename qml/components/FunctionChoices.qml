import QtQuick 2.15

// The key functions a user chooses from, in one order and one wording: the
// function picker of a key and the key table's menu for the selected keys.
// (The key table's cells name code 7 "Hung up", as they always have.)
// An object of its own where it is used: its texts are read in the language
// of the documents that make it.
QtObject {
    readonly property var entries: [
        { "text": qsTr("Direct connection: duplex"), "code": "1" },
        { "text": qsTr("Direct connection: simplex"), "code": "6" },
        { "text": qsTr("Group communication"), "code": "2" },
        { "text": qsTr("Circular bond"), "code": "3" },
        { "text": qsTr("Conference call"), "code": "4" },
        { "text": qsTr("Telephone communications"), "code": "5" },
        { "text": qsTr("Hang up"), "code": "7" }
    ]
}
