import QtQuick
import Morivane.UI

// The permissions step: the approximate location and the alerts, each in
// its card.
Column {
    id: root
    required property OnboardingModel model
    spacing: 10

    PermissionCard {
        objectName: "locationCard"
        width: root.width
        granted: root.model.locationGranted
        icon: root.model.locationIcon
        title: qsTr("Localisation approximative (Soleil & Météo)")
        subtitle: root.model.locationSubtitle
        badge: qsTr("✓ Autorisé")
        buttonTitle: qsTr("Autoriser")
        buttonKind: PillStyle.Action
        onPressed: root.model.authorizeLocation()
    }
    PermissionCard {
        objectName: "notificationCard"
        width: root.width
        granted: root.model.notificationsOn
        icon: root.model.notificationIcon
        title: qsTr("Alertes discrètes de rotation")
        subtitle: root.model.notificationSubtitle
        badge: qsTr("✓ Activées")
        buttonTitle: root.model.notificationControl === OnboardingModel.Settings ? qsTr("Réglages…") : qsTr("Activer")
        onPressed: {
            if (root.model.notificationControl === OnboardingModel.Settings)
                root.model.openNotificationSettings()
            else
                root.model.activateNotifications()
        }
    }
}
