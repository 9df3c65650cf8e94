'''GeoClue2 stand-in for the tests: one manager, one client, one location.

Parameters: "mode" is "fix" (Start gives the location), "signal" (the
location comes a moment after Start, announced by LocationUpdated), "deny"
(Start is refused) or "silent" (Start succeeds and no location ever comes);
"latitude" and "longitude" are the fix; "delay" (seconds) holds up the
answer to GetClient, as a busy service would. The mode can be changed at run time
with the manager's SetMode method on the interface "org.morivane.Test".
'''

import dbus

BUS_NAME = 'org.freedesktop.GeoClue2'
MAIN_OBJ = '/org/freedesktop/GeoClue2/Manager'
MAIN_IFACE = 'org.freedesktop.GeoClue2.Manager'
SYSTEM_BUS = True

CLIENT_OBJ = '/org/freedesktop/GeoClue2/Client/1'
CLIENT_IFACE = 'org.freedesktop.GeoClue2.Client'
LOCATION_OBJ = '/org/freedesktop/GeoClue2/Location/1'
LOCATION_IFACE = 'org.freedesktop.GeoClue2.Location'

START = '''
manager = objects['/org/freedesktop/GeoClue2/Manager']
self.starts = getattr(self, 'starts', 0) + 1
if manager.mode == 'deny':
    raise dbus.exceptions.DBusException('refused', name='org.freedesktop.DBus.Error.AccessDenied')
if manager.mode == 'fix':
    self.props['org.freedesktop.GeoClue2.Client']['Location'] = dbus.ObjectPath('/org/freedesktop/GeoClue2/Location/1')
    self.props['org.freedesktop.GeoClue2.Client']['Active'] = True
if manager.mode == 'signal':
    from gi.repository import GLib
    # exec'd code: the function takes what it needs as defaults, not from an enclosing scope
    def announce(client=self, dbus=dbus):
        client.props['org.freedesktop.GeoClue2.Client']['Location'] = dbus.ObjectPath('/org/freedesktop/GeoClue2/Location/1')
        client.EmitSignal('org.freedesktop.GeoClue2.Client', 'LocationUpdated', 'oo',
                          [dbus.ObjectPath('/'), dbus.ObjectPath('/org/freedesktop/GeoClue2/Location/1')])
        return False
    GLib.timeout_add(200, announce)
'''

GET_CLIENT = '''
import time
time.sleep(self.delay)
ret = dbus.ObjectPath("%s")
''' % CLIENT_OBJ


def load(mock, parameters):
    mock.mode = parameters.get('mode', 'fix')
    mock.delay = float(parameters.get('delay', 0))
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'InUse': False,
        'AvailableAccuracyLevel': dbus.UInt32(8),
    }, signature='sv'))
    mock.AddMethods(MAIN_IFACE, [
        ('GetClient', '', 'o', GET_CLIENT),
        ('CreateClient', '', 'o', 'ret = dbus.ObjectPath("%s")' % CLIENT_OBJ),
        ('DeleteClient', 'o', '', ''),
        ('AddAgent', 's', '', ''),
    ])
    mock.AddMethod('org.morivane.Test', 'SetMode', 's', '', 'self.mode = args[0]')

    mock.AddObject(LOCATION_OBJ, LOCATION_IFACE, dbus.Dictionary({
        'Latitude': dbus.Double(parameters.get('latitude', 48.85661)),
        'Longitude': dbus.Double(parameters.get('longitude', 2.35222)),
        'Accuracy': dbus.Double(5000.0),
        'Altitude': dbus.Double(-1.7976931348623157e308),
        'Speed': dbus.Double(-1.0),
        'Heading': dbus.Double(-1.0),
        'Description': 'stand-in',
        'Timestamp': dbus.Struct((dbus.UInt64(1700000000), dbus.UInt64(0)), signature='tt'),
    }, signature='sv'), [])

    mock.AddObject(CLIENT_OBJ, CLIENT_IFACE, dbus.Dictionary({
        'Location': dbus.ObjectPath('/'),
        'DistanceThreshold': dbus.UInt32(0),
        'TimeThreshold': dbus.UInt32(0),
        'DesktopId': '',
        'RequestedAccuracyLevel': dbus.UInt32(0),
        'Active': False,
    }, signature='sv'), [
        ('Start', '', '', START),
        ('Stop', '', '', 'self.props["org.freedesktop.GeoClue2.Client"]["Active"] = False'),
    ])
