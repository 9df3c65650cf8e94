import QtQuick
import QtQuick.Layouts
import Morivane.UI

// A page title across the full width with the page's actions over its
// bottom trailing corner; the actions take no room of their own.
Item {
    id: root
    property alias kicker: pageTitle.kicker
    property alias title: pageTitle.title
    property alias note: pageTitle.note
    default property alias actions: actionRow.data
    readonly property Item actionRow: actionRow
    implicitWidth: pageTitle.implicitWidth
    implicitHeight: pageTitle.implicitHeight

    PageTitle {
        id: pageTitle
        width: root.width
    }
    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 8
    }
}
