import QtQuick
import Morivane.UI

// The empty state shown when the scene catalogue could not be read, with a
// button that loads it again (from the online catalogue).
EmptyState {
    id: root
    property alias catalog: retry.catalog
    property string error
    readonly property CatalogRetry retry: CatalogRetry { id: retry }

    icon: "ic-alerte"
    title: qsTr("Catalogue introuvable")
    text: error

    Row {
        spacing: 8
        PillStyle {
            objectName: "retryButton"
            anchors.verticalCenter: parent.verticalCenter
            kind: PillStyle.Action
            size: PillStyle.Regular
            contentItem: PillLabel {
                title: retry.remote ? qsTr("Réessayer") : qsTr("Utiliser le catalogue en ligne")
            }
            onClicked: retry.retry()
        }
    }
}
