'''NetworkManager's mock with a picture in place before its first answer, as a
restarted daemon has it: the profiles, devices and active connections given in
the parameters, and the manager's Startup property.

Parameters: profiles (list of {id, type, uuid}), devices (list of {name,
state}), active (list of {name, profile (index into profiles), device (a
device name or empty), state}), startup (bool).
'''

import dbusmock
from dbusmock.templates import networkmanager
# The template's names and mock methods, so that they are this one's too.
from dbusmock.templates.networkmanager import *  # noqa: F401,F403 pylint: disable=wildcard-import,unused-wildcard-import


def load(mock, parameters):
    networkmanager.load(mock, parameters)
    settings = dbusmock.get_object(networkmanager.SETTINGS_OBJ)
    profiles = []
    for profile in parameters.get('profiles', []):
        connection = {'id': profile['id'], 'type': profile['type'], 'uuid': profile['uuid']}
        profiles.append(settings.SettingsAddConnection({'connection': connection}))
    devices = {}
    for device in parameters.get('devices', []):
        devices[device['name']] = mock.AddEthernetDevice(device['name'], device['name'],
                                                         device['state'])
    for active in parameters.get('active', []):
        on = [devices[active['device']]] if active.get('device') else []
        mock.AddActiveConnection(on, profiles[active['profile']], '/', active['name'],
                                 active['state'])
    manager = dbusmock.get_object(networkmanager.MANAGER_OBJ)
    manager.Set(networkmanager.MANAGER_IFACE, 'Startup', bool(parameters.get('startup', False)))
