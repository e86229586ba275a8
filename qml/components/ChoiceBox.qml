// A combo box whose pop-up entries use the box's own font: the stock
// entries keep the style's smaller font whatever the box's size.
import QtQuick 2.15
import QtQuick.Controls 2.15

ComboBox {
    id: box

    delegate: ItemDelegate {
        width: box.popup.width
        font: box.font
        highlighted: box.highlightedIndex === index
        text: box.textRole ? (Array.isArray(box.model) ? modelData[box.textRole] : model[box.textRole]) : modelData
    }
}
