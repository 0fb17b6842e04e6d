from ._base import LiveObject


class TrackView(LiveObject):
    def __init__(self, track):
        self._track = track

    @property
    def selected_device(self):
        devices = self._track._devices
        return devices[-1] if devices else None


class Track(LiveObject):
    def __init__(self, name, midi=True, devices=None):
        self._name = name
        self._midi = midi
        self._devices = list(devices or [])
        self._view = TrackView(self)
        self._data = {}
        self._deletion_fails = False

    @property
    def name(self):
        return self._name

    @name.setter
    def name(self, value):
        self._name = str(value)

    @property
    def has_midi_input(self):
        return self._midi

    @property
    def has_audio_input(self):
        return not self._midi

    @property
    def devices(self):
        return tuple(self._devices)

    @property
    def view(self):
        return self._view

    def delete_device(self, index):
        if not 0 <= index < len(self._devices):
            raise IndexError("index d'appareil hors limites")
        del self._devices[index]

    def get_data(self, key, default):
        return self._data.get(key, default)

    def set_data(self, key, value):
        self._data[key] = value
