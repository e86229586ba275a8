// A file dialog that exists only while it is open, starting in the folder
// where the last file of its kind was chosen. A dialog kept after use keeps
// watching every folder it showed: a busy folder (a home folder, /tmp) then
// costs processor time while the user does nothing. The dialog itself is
// FileChooserDialog.qml, compiled when first opened.
import QtQuick 2.15

import "../file_dialogs.js" as FileDialogs

QtObject {
    id: chooser

    property string title: ""
    property bool selectExisting: true
    property bool selectMultiple: false
    property var nameFilters: []
    // The dialog's objectName while it is open.
    property string dialogName: ""
    // The setting under "fileDialogs" that keeps the last folder.
    property string folderKey: "projectFolder"
    // The open dialog, null when none.
    property var dialog: null
    // The window the dialog belongs to: it takes the keyboard back when
    // the dialog closes.
    property var owner: null

    // fileUrls holds every chosen file (several with selectMultiple).
    signal accepted(url fileUrl, var fileUrls)

    property Component dialogComponent: null

    function open() {
        var fresh = !dialog
        if (fresh) {
            if (!dialogComponent)
                dialogComponent = Qt.createComponent("FileChooserDialog.qml")
            dialog = dialogComponent.createObject(chooser, { objectName: dialogName, chooser: chooser })
            if (!dialog) {
                console.warn(dialogComponent.errorString())
                return
            }
        }
        var remembered = String(dialog.settings.value(folderKey, ""))
        var start = remembered !== "" ? remembered : dialog.shortcuts.home
        if (fresh)
            dialog.folder = start
        FileDialogs.open(dialog)
        // The system's dialog takes a folder only once it exists, that is
        // once shown; before, it would start in the folder it last showed.
        if (fresh)
            dialog.folder = start
    }

    // The filter chosen when the dialog was accepted.
    property string chosenFilter: ""

    function finish(url, urls) {
        chosenFilter = dialog ? String(dialog.selectedNameFilter) : ""
        // A dialog that gave no suffix to a name typed without one (the
        // bare dialog of QtQuick.Dialogs): the chosen filter's, as
        // QFileDialog gives it itself.
        var suffix = selectExisting ? "" : FileDialogs.suffixOf(chosenFilter)
        if (suffix !== "" && String(url) !== "" && !/\.[^\/.]+$/.test(String(url))) {
            url = String(url) + "." + suffix
            urls = [url]
        }
        var text = String(url)
        if (text !== "") {
            var slash = text.lastIndexOf("/")
            if (slash > 0 && dialog)
                dialog.settings.setValue(folderKey, text.substring(0, slash))
        }
        var finished = dialog
        dialog = null
        if (finished)
            finished.destroy()
        if (owner)
            owner.requestActivate()
        if (text !== "")
            accepted(url, urls)
    }
}
