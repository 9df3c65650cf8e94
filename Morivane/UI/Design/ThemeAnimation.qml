import QtQuick
import Morivane.UI

// An animation on one of the theme's curves; instant when the desktop asks
// for less motion.
PropertyAnimation {
    property var token: Theme.motion.hover
    duration: Theme.reduceMotion ? 0 : token.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: token.curve
}
