import QtQuick
import Morivane.UI

// A small pill with a plain title.
PillStyle {
    id: root
    property string title
    size: PillStyle.Small
    Accessible.name: title
    contentItem: PillLabel { title: root.title; size: PillStyle.Small }
}
