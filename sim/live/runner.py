#!/usr/bin/env python3
# The simulated Live: loads the control surfaces chosen in its preferences from the User
# Library's "Remote Scripts" folder (found through Library.cfg, as Live finds it), then runs
# Live's main loop, calling each surface's update_display() every tick, until SIGTERM.

import argparse
import importlib
import json
import os
import re
import signal
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from Live import _world  # noqa: E402
import world  # noqa: E402

PREFERENCES_FILE = "ControlSurfaces.json"


def _version_key(name):
    return [int(part) if part.isdigit() else part for part in re.findall(r"\d+|\D+", name)]


def preference_folders(home):
    root = os.path.join(home, "Library", "Preferences", "Ableton")
    try:
        names = [name for name in os.listdir(root) if name.startswith("Live ")]
    except OSError:
        return []
    return [os.path.join(root, name) for name in sorted(names, key=_version_key, reverse=True)]


def _unescape(text):
    for escaped, plain in (("&quot;", '"'), ("&apos;", "'"), ("&lt;", "<"), ("&gt;", ">"), ("&amp;", "&")):
        text = text.replace(escaped, plain)
    return text


def user_library(home):
    for folder in preference_folders(home):
        try:
            with open(os.path.join(folder, "Library.cfg"), encoding="utf-8") as handle:
                text = handle.read(1 << 20)
        except (OSError, UnicodeDecodeError):
            continue
        block = re.search(r"<UserLibrary>(.*?)</UserLibrary>", text, re.S)
        path = block and re.search(r'<ProjectPath Value="([^"]*)"', block.group(1))
        if not path or not _unescape(path.group(1)):
            continue
        name = re.search(r'<ProjectName Value="([^"]*)"', block.group(1))
        base = _unescape(path.group(1))
        return os.path.join(base, _unescape(name.group(1))) if name and _unescape(name.group(1)) else base
    return os.path.join(home, "Music", "Ableton", "User Library")


def chosen_surfaces(home):
    for folder in preference_folders(home):
        try:
            with open(os.path.join(folder, PREFERENCES_FILE), encoding="utf-8") as handle:
                chosen = json.load(handle).get("control_surfaces", [])
        except (OSError, ValueError, AttributeError):
            continue
        return [name for name in chosen if isinstance(name, str)]
    return []


class ControlSurfaceInstance(object):
    """What Live hands a surface as `c_instance`."""

    def __init__(self, application, name):
        self._application = application
        self._name = name

    def song(self):
        return self._application.get_document()

    def log_message(self, text):
        print("[%s] %s" % (self._name, text), file=sys.stderr, flush=True)

    def show_message(self, text):
        self.log_message(text)

    def request_rebuild_midi_map(self):
        pass

    def instance_identifier(self):
        return 0


def load_surfaces(application, home):
    scripts = os.path.join(user_library(home), "Remote Scripts")
    sys.path.insert(0, scripts)
    surfaces = []
    for name in chosen_surfaces(home):
        if not os.path.isfile(os.path.join(scripts, name, "__init__.py")):
            print("surface %s absente de %s" % (name, scripts), file=sys.stderr, flush=True)
            continue
        try:
            module = importlib.import_module(name)
            surfaces.append((name, module.create_instance(ControlSurfaceInstance(application, name))))
        except Exception as error:
            print("surface %s non chargée : %s" % (name, error), file=sys.stderr, flush=True)
    return surfaces


def write_state(path, data):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as handle:
        json.dump(data, handle, sort_keys=True)
    os.replace(temporary, path)


class StateLines(object):
    """One JSON line on the launcher's pipe for each change of what the window draws. A launcher
    gone leaves Live running without a window."""

    def __init__(self, descriptor):
        self._stream = os.fdopen(descriptor, "w", encoding="utf-8") if descriptor is not None else None
        self._last = None

    def send(self, application):
        if self._stream is None:
            return
        line = json.dumps(world.window_state(application), sort_keys=True, ensure_ascii=False)
        if line == self._last:
            return
        try:
            self._stream.write(line + "\n")
            self._stream.flush()
            self._last = line
        except (OSError, ValueError):
            print("fenêtre de Live injoignable : plus d'état envoyé", file=sys.stderr, flush=True)
            self._stream = None


def main():
    parser = argparse.ArgumentParser(description="Ableton Live simulé")
    parser.add_argument("--description", help="Set et navigateur décrits en JSON")
    parser.add_argument("--system-root", help="racine des dossiers de plugins du système (ORVANE_SYSTEM_ROOT sinon)")
    parser.add_argument("--state-file", help="fichier où écrire l'état du Set après chaque changement")
    parser.add_argument("--state-fd", type=int, help="descripteur où écrire une ligne JSON par changement de la fenêtre")
    parser.add_argument("--tick", type=float, default=0.1)
    arguments = parser.parse_args()

    home = os.path.expanduser("~")
    description = {}
    if arguments.description:
        with open(arguments.description, encoding="utf-8") as handle:
            description = json.load(handle)
    # Where every program of the system finds the system's folders, unless told otherwise.
    system_root = arguments.system_root
    if system_root is None:
        system_root = os.environ.get("ORVANE_SYSTEM_ROOT") or None
    if system_root is not None:
        description.setdefault("browser", {})["plugins"] = world.plugin_section(system_root, home)

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(True))
    _world.take_ownership()
    application = world.build(description)
    lines = StateLines(arguments.state_fd)
    lines.send(application)
    surfaces = load_surfaces(application, home)
    for name, surface in surfaces:
        port = getattr(surface, "port", None)
        if port is not None:
            print("surface %s port %d" % (name, port), flush=True)
    print("live ready", flush=True)

    last = None
    while not stopping and not world.quits(application):
        _world.tick()
        for _, surface in surfaces:
            surface.update_display()
        lines.send(application)
        if arguments.state_file:
            current = world.state(application)
            if current != last:
                write_state(arguments.state_file, current)
                last = current
        time.sleep(arguments.tick)
    for _, surface in surfaces:
        surface.disconnect()
    return 0


if __name__ == "__main__":
    sys.exit(main())
