import QtQuick
import QtQuick.Window
import Morivane.UI

// The bare surface of a scenic page: a click there shows the scene alone
// (full frame) or brings the page back. While a text field is being edited
// the click only ends the editing.
MouseArea {
    id: root
    objectName: "fullFrameArea"
    acceptedButtons: Qt.LeftButton

    function editing() {
        const focused = Window.activeFocusItem
        return focused !== null && focused.cursorPosition !== undefined && focused.selectByMouse !== undefined // qmllint disable type
            && focused.readOnly !== true
    }

    onClicked: {
        if (editing()) {
            Window.activeFocusItem.focus = false
            root.forceActiveFocus()
            return
        }
        Environment.requestContemplation(!Environment.contemplation)
    }
}
