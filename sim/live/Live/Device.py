import itertools

from ._base import LiveObject

# Every device of the run gets its own number, which the window follows through renames.
_numbers = itertools.count(1)


class DeviceType(object):
    undefined = 0
    instrument = 1
    audio_effect = 2
    midi_effect = 4


class DeviceView(LiveObject):
    def __init__(self):
        self._collapsed = False

    @property
    def is_collapsed(self):
        return self._collapsed

    @is_collapsed.setter
    def is_collapsed(self, value):
        self._collapsed = bool(value)


class Device(LiveObject):
    def __init__(self, name, device_type=DeviceType.audio_effect, class_name=None):
        self._name = name
        self._type = device_type
        self._class_name = class_name or name.replace(" ", "")
        self._view = DeviceView()
        self._number = next(_numbers)

    @property
    def name(self):
        return self._name

    @property
    def type(self):
        return self._type

    @property
    def class_name(self):
        return self._class_name

    @property
    def class_display_name(self):
        return self._name

    @property
    def view(self):
        return self._view
