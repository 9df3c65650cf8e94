import QtQuick

// A system symbol drawn with the icon font.
Text {
    property string name
    property real size: 14
    property int weight: Font.Normal
    text: nowModel.icon(name)
    textFormat: Text.PlainText
    font.family: "Material Icons"
    font.pixelSize: size
    font.weight: weight
    Accessible.ignored: true
}
