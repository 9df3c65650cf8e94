import QtQuick
import Morivane.UI

// The header of a page whose body is not built yet: its title, where the
// page's own header goes, so the window says where you are.
Item {
    id: root
    property string title

    PageTitle {
        objectName: "pageTitle"
        x: 32
        y: 72
        title: root.title
    }
}
