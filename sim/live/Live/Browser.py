from . import _world
from ._base import LiveObject
from .Device import Device, DeviceType


class BrowserItem(LiveObject):
    def __init__(self, name, children=None, device_type=None, uri=None, loadable=None, class_name=None):
        self._name = name
        self._children = list(children or [])
        # A device item has a type; a preset or sample is loadable without being a device.
        self._device_type = device_type
        self._uri = uri or ""
        self._loadable = device_type is not None if loadable is None else loadable
        self._class_name = class_name

    @property
    def name(self):
        return self._name

    @property
    def children(self):
        return tuple(self._children)

    @property
    def is_folder(self):
        return self._device_type is None and not self._loadable

    @property
    def is_device(self):
        return self._device_type is not None

    @property
    def is_loadable(self):
        return self._loadable

    @property
    def uri(self):
        return self._uri

    @property
    def source(self):
        return "Live"


class Browser(LiveObject):
    """Live's browser: one root item per section. `load_item` acts at a later tick, as in Live."""

    SECTIONS = ("plugins", "instruments", "audio_effects", "midi_effects", "max_for_live", "drums", "sounds")
    TITLES = {"plugins": "Plug-ins", "instruments": "Instruments", "audio_effects": "Audio Effects",
              "midi_effects": "MIDI Effects", "max_for_live": "Max for Live", "drums": "Drums", "sounds": "Sounds"}

    def __init__(self, sections, song):
        self._roots = {}
        for section in self.SECTIONS:
            self._roots[section] = BrowserItem(self.TITLES[section], sections.get(section, []))
        self._song = song
        self._load_delay_ticks = 1
        # Loads applied to the Set so far.
        self._loads = 0

    def __getattr__(self, name):
        roots = object.__getattribute__(self, "_roots")
        if name in roots:
            _world.check_thread()
            return roots[name]
        raise AttributeError(name)

    def load_item(self, item):
        if not item.is_loadable:
            raise RuntimeError("élément non chargeable")
        _world.after_ticks(self._load_delay_ticks, lambda: self._loaded(item))

    def _loaded(self, item):
        self._apply(item)
        self._loads += 1

    def _apply(self, item):
        song = self._song
        track = song._view._selected
        if track is None or item._device_type is None:
            return
        device = Device(item._name, item._device_type, item._class_name)
        devices = track._devices
        special = track is song._master or track in song._returns
        if item._device_type == DeviceType.instrument:
            if special:
                return
            if not track._midi:
                index = song._tracks.index(track) + 1 if track in song._tracks else len(song._tracks)
                track = song._create(index, True)
                devices = track._devices
            for position, existing in enumerate(devices):
                if existing._type == DeviceType.instrument:
                    devices[position] = device
                    return
            position = sum(1 for existing in devices if existing._type == DeviceType.midi_effect)
            devices.insert(position, device)
        elif item._device_type == DeviceType.midi_effect:
            if special or not track._midi:
                return
            position = sum(1 for existing in devices if existing._type == DeviceType.midi_effect)
            devices.insert(position, device)
        else:
            devices.append(device)
