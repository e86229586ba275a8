// The dialog of a FileChooser, in a file of its own: QtQuick.Dialogs and the
// widgets behind it are loaded when a first dialog opens, not at start with
// every document that offers one. Its settings keep the folders.
import QtQuick 2.15
import QtQuick.Dialogs 1.3
import Qt.labs.settings 1.1

import "../file_dialogs.js" as FileDialogs

FileDialog {
    property var chooser: null
    property Settings settings: Settings { category: "fileDialogs" }

    title: chooser ? chooser.title : ""
    selectExisting: chooser ? chooser.selectExisting : true
    selectMultiple: chooser ? chooser.selectMultiple : false
    nameFilters: chooser ? chooser.nameFilters : []
    // A name typed without a suffix gets the chosen filter's.
    defaultSuffix: selectExisting ? "" : FileDialogs.suffixOf(selectedNameFilter)
    onAccepted: chooser.finish(fileUrl, fileUrls)
    onRejected: chooser.finish("", [])
}
