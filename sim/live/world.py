# Builds the simulated Live: its Set and its browser, from a JSON description (tests) or from
# plug-in folders laid out as on a Mac (the demo), beside Live's own devices.

import json
import os
import plistlib

from Live import _world
from Live.Application import Application
from Live.Browser import Browser, BrowserItem
from Live.Device import Device, DeviceType
from Live.Song import Song
from Live.Track import Track

INSTRUMENT = DeviceType.instrument
AUDIO_EFFECT = DeviceType.audio_effect
MIDI_EFFECT = DeviceType.midi_effect
MAX_BYTES = 1 << 20


# Live's class names of the devices hosting a plug-in, by the Plug-ins folder they come from.
PLUGIN_CLASSES = {"AUv2": "AuPluginDevice"}
PLUGIN_CLASS = "PluginDevice"


def _item(description, plugin_class=None):
    """A browser item; below the Plug-ins section, `plugin_class` is what its devices are."""
    children = [_item(child, plugin_class) for child in description.get("children", [])]
    device_type = description.get("type")
    class_name = description.get("class_name") or (plugin_class if device_type is not None else None)
    return BrowserItem(description["name"], children, device_type=device_type, uri=description.get("uri"),
                       loadable=description.get("loadable"), class_name=class_name)


def _section_items(section, items):
    if section != "plugins":
        return [_item(item) for item in items]
    return [_item(item, PLUGIN_CLASSES.get(item.get("name"), PLUGIN_CLASS)) for item in items]


def _device(name, device_type, uri_kind):
    return {"name": name, "type": device_type, "uri": "query:%s#%s" % (uri_kind, name.replace(" ", "%20"))}


def builtin_devices():
    """Live's own devices, with what the edition must cope with: folders, Max for Live kinds, a
    tutorial, empty generic Max devices, a duplicate and a Max device named like a Live one."""
    def devices(kind, names, device_type):
        return [_device(name, device_type, kind) for name in names]

    def max_folder(folder, names, device_type):
        return {"name": folder, "children": [
            {"name": name, "type": device_type, "uri": "query:M4L#%s:%s" % (folder.replace(" ", "%20"), index)}
            for index, name in enumerate(names)]}

    return {
        "instruments": devices("Synths", ["Analog", "Drift", "Operator", "Simpler", "Wavetable"], INSTRUMENT) + [
            {"name": "Drum Rack", "type": INSTRUMENT, "uri": "query:Drums#Drum%20Rack"}],
        "audio_effects": devices("AudioFx", ["Delay", "EQ Eight", "Reverb", "Utility"], AUDIO_EFFECT) + [
            {"name": "Dynamics", "children": devices("AudioFx", ["Compressor", "Glue Compressor", "Limiter"],
                                                     AUDIO_EFFECT)}],
        "midi_effects": devices("MidiFx", ["Arpeggiator", "Chord", "Scale"], MIDI_EFFECT),
        "max_for_live": [
            max_folder("Max Audio Effect", ["Max Audio Effect", "LFO", "LFO", "Reverb", "Convolution Reverb"],
                       AUDIO_EFFECT),
            max_folder("Max Instrument", ["Max Instrument", "01 Intro", "Granulator"], INSTRUMENT),
            max_folder("Max MIDI Effect", ["Max MIDI Effect", "1Shot", "Expression Control"], MIDI_EFFECT),
        ],
    }


def _read_limited(path):
    if not os.path.isfile(path) or os.path.getsize(path) > MAX_BYTES:
        return None
    with open(path, "rb") as handle:
        return handle.read(MAX_BYTES)


def _bundles(root, suffix):
    """(path relative to root, bundle path) of every bundle below root, hidden entries skipped."""
    found = []
    for folder, names, files in os.walk(root):
        names[:] = sorted(name for name in names if not name.startswith("."))
        for name in list(names):
            if name.endswith(suffix):
                found.append((os.path.relpath(os.path.join(folder, name), root), os.path.join(folder, name)))
                names.remove(name)
    return found


def _audio_units(roots):
    makers = {}
    types = {"aumu": INSTRUMENT, "aumi": MIDI_EFFECT}
    for root in roots:
        for _, bundle in _bundles(os.path.join(root, "Components"), ".component"):
            try:
                info = plistlib.loads(_read_limited(os.path.join(bundle, "Contents", "Info.plist")) or b"")
            except Exception:
                continue
            for component in info.get("AudioComponents", []) if isinstance(info, dict) else []:
                if not isinstance(component, dict) or not isinstance(component.get("name"), str):
                    continue
                maker, _, name = component["name"].partition(":")
                if not name:
                    maker, name = "?", maker
                kind = types.get(component.get("type"), AUDIO_EFFECT)
                makers.setdefault(maker.strip(), {})[name.strip()] = kind
    return makers


def _vst3(roots):
    vendors = {}
    for root in roots:
        for _, bundle in _bundles(os.path.join(root, "VST3"), ".vst3"):
            info = None
            for place in ("Contents/Resources/moduleinfo.json", "Contents/moduleinfo.json"):
                data = _read_limited(os.path.join(bundle, place))
                if data is not None:
                    try:
                        info = json.loads(data.decode("utf-8", "replace"))
                    except ValueError:
                        info = None
                    break
            classes = info.get("Classes", []) if isinstance(info, dict) else []
            audio = [c for c in classes if isinstance(c, dict) and c.get("Category") == "Audio Module Class"]
            if not audio:
                audio = [{"Name": os.path.splitext(os.path.basename(bundle))[0]}]
            factory = info.get("Factory Info") if isinstance(info, dict) else None
            for entry in audio:
                vendor = entry.get("Vendor") or (factory.get("Vendor") if isinstance(factory, dict) else None)
                subcategories = entry.get("Sub Categories") or []
                kind = INSTRUMENT if "Instrument" in subcategories else AUDIO_EFFECT
                vendors.setdefault(vendor or "", {})[str(entry.get("Name", "?"))] = kind
    return vendors


def plugin_section(system_root, home):
    """The Plug-ins section as Live shows it for the plug-in folders of the two roots."""
    roots = [os.path.join(system_root, "Library", "Audio", "Plug-Ins"), os.path.join(home, "Library", "Audio", "Plug-Ins")]
    known_types = {}
    au = _audio_units(roots)
    vst3 = _vst3(roots)
    for makers in (au, vst3):
        for names in makers.values():
            known_types.update(names)

    def leaves(names):
        return [{"name": name, "type": kind, "children": [{"name": name + " Preset", "loadable": True}]}
                for name, kind in sorted(names.items())]

    section = [{"name": "AUv2", "children": [{"name": maker, "children": leaves(names)}
                                              for maker, names in sorted(au.items())]}]
    vst3_children = []
    for vendor, names in sorted(vst3.items()):
        if vendor:
            vst3_children.append({"name": vendor, "children": leaves(names)})
        else:
            vst3_children.extend(leaves(names))
    section.append({"name": "VST3", "children": vst3_children})
    vst2 = {}
    for label, root in (("Local", roots[0]), ("User", roots[1])):
        for relative, _ in _bundles(os.path.join(root, "VST"), ".vst"):
            parts = relative.split(os.sep)
            name = os.path.splitext(parts[-1])[0]
            folder = vst2.setdefault(label, {})
            for part in parts[:-1]:
                folder = folder.setdefault(part, {})
            folder[name] = known_types.get(name, AUDIO_EFFECT)

    def vst2_items(tree):
        items = []
        for name, value in sorted(tree.items()):
            if isinstance(value, dict):
                items.append({"name": name, "children": vst2_items(value)})
            else:
                items.append({"name": name, "type": value})
        return items

    section.append({"name": "VST", "children": vst2_items(vst2)})
    return section


def build(description):
    """Installs a simulated Live made from `description` (see tests and the runner)."""
    tracks = []
    for entry in description.get("tracks", [{"name": "1-MIDI", "midi": True}, {"name": "2-Audio", "midi": False}]):
        devices = [Device(d["name"], d.get("type", AUDIO_EFFECT), d.get("class_name")) for d in entry.get("devices", [])]
        track = Track(entry["name"], midi=entry.get("midi", True), devices=devices)
        # What a script stored on the track (a mark left by an earlier session).
        track._data.update(entry.get("data", {}))
        tracks.append(track)
    returns = [Track(entry["name"], midi=False) for entry in description.get("returns", [{"name": "A-Reverb"}])]
    song = Song(tracks, returns)
    song._refused_deletions = description.get("refused_deletions", 0)
    if tracks:
        song._view._selected = tracks[min(description.get("selected", 0), len(tracks) - 1)]
    sections = dict(builtin_devices()) if description.get("builtin_devices", True) else {}
    for name, items in description.get("browser", {}).items():
        sections[name] = items
    browser = Browser({name: _section_items(name, items) for name, items in sections.items()}, song)
    browser._load_delay_ticks = description.get("load_delay_ticks", 1)
    version = [int(part) for part in description.get("version", "12.1.5").split(".")]
    application = Application((version + [0, 0, 0])[:3], browser, song)
    application._set_name = description.get("set")
    application._window = description.get("window")
    # Live quits once this many loads reached the Set.
    application._quit_after_loads = description.get("quit_after_loads")
    # How Live's window behaves (its tree, its plug-in windows), for the window alone.
    application._behaviour = description.get("behaviour")
    views = description.get("views")
    if isinstance(views, list):
        application._view._visible = set(name for name in views if isinstance(name, str))
    _world.install(application)
    return application


def quits(application):
    """True once Live has loaded as many devices as its description lets it before quitting."""
    limit = application._quit_after_loads
    return limit is not None and application._browser._loads >= limit


def state(application):
    """The Set as plain data, for the runner's state file and the tests."""
    song = application._song
    selected = song._view._selected

    def track(t):
        return {"name": t._name, "midi": t._midi, "devices": [{"name": d._name, "type": d._type} for d in t._devices]}

    return {"tracks": [track(t) for t in song._tracks], "selected": selected._name if selected else None,
            "views": sorted(application._view._visible)}


def window_state(application):
    """What Live's window draws, as the runner sends it to the launcher: the Set's name and the
    window's place from the description, the tracks with their devices, the selected track's
    index, the visible views, and how the window behaves as the description asks."""
    song = application._song
    selected = song._view._selected

    def device(d):
        return {"id": d._number, "name": d._name, "type": d._type, "class_name": d._class_name,
                "collapsed": d._view._collapsed}

    def track(t):
        return {"name": t._name, "kind": "midi" if t._midi else "audio", "devices": [device(d) for d in t._devices]}

    return {"set": application._set_name, "window": application._window, "behaviour": application._behaviour,
            "tracks": [track(t) for t in song._tracks],
            "selected": song._tracks.index(selected) if selected in song._tracks else None,
            "views": sorted(application._view._visible)}
