import QtQuick
import Morivane.UI

// The studio: the music column on the left, the sounds column on the right,
// sharing the row's width (the music one between 356 and 444 wide).
Item {
    id: root
    required property AmbianceModel page
    readonly property MusicColumnModel music: musicModel
    readonly property SoundsColumnModel sounds: soundsModel
    readonly property int musicWidth: musicModel.musicWidth(width)
    readonly property int soundsWidth: musicModel.soundsWidth(width)
    height: 268

    MusicColumnModel {
        id: musicModel
        page: root.page
    }
    SoundsColumnModel {
        id: soundsModel
        page: root.page
    }

    Row {
        spacing: 18
        MusicColumn {
            objectName: "musicColumn"
            width: root.musicWidth
            model: musicModel
            page: root.page
        }
        SoundsColumn {
            objectName: "soundsColumn"
            width: root.soundsWidth
            model: soundsModel
            page: root.page
        }
    }
}
