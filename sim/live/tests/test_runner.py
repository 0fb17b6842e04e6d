# The simulated Live as a process: it finds the surfaces the user chose through its preferences
# and Library.cfg, builds its browser from the plug-in folders, and ends in order on SIGTERM.

import json
import os
import plistlib
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LIVE = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(LIVE))
SCRIPT = os.path.join(ROOT, "AbletonOrvane", "Resources", "OrvaneBridge")
TOKEN = "fedcba9876543210fedcba9876543210"
# A valid request of each command with text fields; the hostile test spoils each field in turn.
HOSTILE_BASES = {
    "load_uri": {"name": "Reverb", "category": "audio_effects", "uri": "query:AudioFx#Reverb"},
    "load_path": {"path": ["VST3", "Acme", "Pad"]},
    "load_au": {"manufacturer": "Acme", "name": "Verb"},
    "clear_devices": {"what": "all"},
    "capture_prepare": {"manufacturer": "Acme", "name": "Verb", "path": ["VST3", "Acme", "Pad"]},
    "native_capture_prepare": {"name": "Reverb", "category": "audio_effects", "uri": "query:AudioFx#Reverb",
                               "load": True, "reuse_track": True},
}


class RunnerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.home = os.path.join(self.folder, "home")
        self.system = os.path.join(self.folder, "root")
        library = os.path.join(self.folder, "Music & Co", "User Library")
        preferences = os.path.join(self.home, "Library", "Preferences", "Ableton", "Live 12.1.5")
        os.makedirs(preferences)
        with open(os.path.join(preferences, "Library.cfg"), "w") as handle:
            handle.write('<Ableton><ContentLibrary><UserLibrary><LibraryProject><ProjectName Value="User Library" />'
                         '<ProjectPath Value="%s" /></LibraryProject></UserLibrary></ContentLibrary></Ableton>'
                         % os.path.dirname(library).replace("&", "&amp;"))
        self.preferences = preferences
        installed = os.path.join(library, "Remote Scripts", "OrvaneBridge")
        shutil.copytree(SCRIPT, installed, ignore=shutil.ignore_patterns("__pycache__"))
        with open(os.path.join(installed, "OrvaneBridge.token"), "w") as handle:
            handle.write(TOKEN)
        plugins = os.path.join(self.system, "Library", "Audio", "Plug-Ins")
        component = os.path.join(plugins, "Components", "Verb.component", "Contents")
        os.makedirs(component)
        with open(os.path.join(component, "Info.plist"), "wb") as handle:
            plistlib.dump({"AudioComponents": [{"name": "Acme: Verb", "type": "aufx"}]}, handle)
        vst3 = os.path.join(plugins, "VST3", "Pad.vst3", "Contents", "Resources")
        os.makedirs(vst3)
        with open(os.path.join(vst3, "moduleinfo.json"), "w") as handle:
            json.dump({"Factory Info": {"Vendor": "Acme"}, "Classes": [
                {"Category": "Audio Module Class", "Name": "Pad", "Sub Categories": ["Instrument"]}]}, handle)

    def choose(self, surfaces):
        with open(os.path.join(self.preferences, "ControlSurfaces.json"), "w") as handle:
            json.dump({"control_surfaces": surfaces}, handle)

    def start(self, *options, root_in_environment=False, pass_fds=()):
        environment = dict(os.environ, HOME=self.home, ORVANE_BRIDGE_PORT="0")
        environment.pop("ORVANE_SYSTEM_ROOT", None)
        arguments = [sys.executable, os.path.join(LIVE, "runner.py"), "--state-file",
                     os.path.join(self.folder, "state.json")] + list(options)
        if root_in_environment:
            environment["ORVANE_SYSTEM_ROOT"] = self.system
        else:
            arguments += ["--system-root", self.system]
        process = subprocess.Popen(arguments, stdout=subprocess.PIPE, env=environment, universal_newlines=True,
                                   pass_fds=pass_fds)
        self.addCleanup(process.stdout.close)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        lines = []
        for line in process.stdout:
            lines.append(line.strip())
            if line.startswith("live ready"):
                break
        return process, lines

    def start_fast(self):
        return self.start("--tick", "0.01")

    def ask(self, port, request):
        return self.exchange(port, json.dumps(dict(request, token=TOKEN)).encode() + b"\n")

    def exchange(self, port, raw):
        with socket.create_connection(("127.0.0.1", port), timeout=20) as connection:
            connection.sendall(raw)
            data = b""
            while not data.endswith(b"\n"):
                chunk = connection.recv(65536)
                if not chunk:
                    break
                data += chunk
        return json.loads(data.decode()) if data else None

    def test_the_chosen_surface_answers_and_live_quits_in_order(self):
        self.choose(["OrvaneBridge"])
        process, lines = self.start()
        port = int([line for line in lines if line.startswith("surface OrvaneBridge port")][0].split()[-1])
        self.assertEqual(self.ask(port, {"cmd": "ping"})["ok"], True)
        plugins = self.ask(port, {"cmd": "plugin_list"})["plugins"]
        self.assertIn({"format": "AU", "path": ["AUv2", "Acme", "Verb"], "name": "Verb"}, plugins)
        self.assertIn({"format": "VST3", "path": ["VST3", "Acme", "Pad"], "name": "Pad"}, plugins)
        loaded = self.ask(port, {"cmd": "load_path", "path": ["VST3", "Acme", "Pad"]})
        self.assertEqual(loaded["added"], {"name": "Pad", "type": 1})
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(10), 0)
        with open(os.path.join(self.folder, "state.json")) as handle:
            state = json.load(handle)
        self.assertEqual(state["tracks"][0]["devices"], [{"name": "Pad", "type": 1}])

    def test_live_quits_by_itself_after_the_loads_its_description_allows(self):
        self.choose(["OrvaneBridge"])
        description = os.path.join(self.folder, "description.json")
        with open(description, "w") as handle:
            json.dump({"quit_after_loads": 2}, handle)
        process, lines = self.start("--tick", "0.01", "--description", description)
        port = int([line for line in lines if line.startswith("surface OrvaneBridge port")][0].split()[-1])
        self.assertEqual(self.ask(port, {"cmd": "load_path", "path": ["VST3", "Acme", "Pad"]})["ok"], True)
        with self.assertRaises(subprocess.TimeoutExpired):
            process.wait(0.5)
        self.ask(port, {"cmd": "load_path", "path": ["VST3", "Acme", "Pad"]})
        self.assertEqual(process.wait(10), 0)

    def test_hostile_requests_are_refused_and_live_keeps_running(self):
        self.choose(["OrvaneBridge"])
        process, lines = self.start_fast()
        port = int([line for line in lines if line.startswith("surface OrvaneBridge port")][0].split()[-1])
        old_script = {"ok": False, "error_code": "bad_request", "error": "commande inconnue",
                      "script_version": self.ask(port, {"cmd": "ping"})["script_version"]}

        def nested(depth, opening="[", closing="]"):
            return ('{"cmd":"ping","token":"%s","x":' % TOKEN + opening * (depth - 1) + closing * (depth - 1)
                    + "}\n").encode()

        too_deep = {"error_code": "bad_request", "error": "requête trop imbriquée (plus de 64 niveaux)"}
        cases = [
            ("64 deep", nested(64), {"ok": True}),
            ("64 deep in objects", nested(64, '{"a":', "}").replace(b'{"a":}', b"{}"), {"ok": True}),
            ("65 deep", nested(65), too_deep),
            ("65 deep in objects", nested(65, '{"a":', "}").replace(b'{"a":}', b"{}"), too_deep),
            ("100,000 deep", nested(100000), too_deep),
            ("brackets in a text", json.dumps({"cmd": "ping", "token": TOKEN, "x": '\\"' + "[" * 5000}).encode()
             + b"\n", {"ok": True}),
            ("unknown keys with lone surrogates", json.dumps({"cmd": "ping", "token": TOKEN, "x\ud800": "\udc00"})
             .encode() + b"\n", {"ok": True}),
            ("lone surrogate in the token", json.dumps({"cmd": "ping", "token": TOKEN[:-1] + "\ud800"}).encode()
             + b"\n", {"error_code": "unauthorized"}),
        ]
        for surrogate in ("\ud800", "\udfff"):
            for cmd in ("render" + surrogate, surrogate + "render"):
                cases.append((ascii(cmd), json.dumps({"cmd": cmd, "token": TOKEN}).encode() + b"\n", old_script))
            for cmd, request in HOSTILE_BASES.items():
                for field, value in request.items():
                    if isinstance(value, bool):
                        continue
                    spoiled = dict(request, cmd=cmd, token=TOKEN)
                    spoiled[field] = value[:-1] + [value[-1] + surrogate] if isinstance(value, list) else \
                        value + surrogate
                    cases.append(("%s %s %s" % (cmd, field, ascii(surrogate)), json.dumps(spoiled).encode() + b"\n",
                                  {"error_code": "bad_request", "field": "« %s »" % field}))
        for label, raw, expected in cases:
            with self.subTest(label):
                reply = self.exchange(port, raw)
                self.assertIsNotNone(reply)
                if expected is old_script:
                    self.assertEqual(reply, old_script)
                elif "field" in expected:
                    self.assertEqual((reply["ok"], reply["error_code"]), (False, "bad_request"))
                    self.assertIn(expected["field"], reply["error"])
                else:
                    self.assertEqual({key: reply.get(key) for key in expected}, expected)
                self.assertEqual(self.ask(port, {"cmd": "ping"})["ok"], True)
                self.assertIsNone(process.poll())
        # Nothing was loaded, cleared or prepared.
        with open(os.path.join(self.folder, "state.json")) as handle:
            self.assertEqual([track["devices"] for track in json.load(handle)["tracks"]], [[], []])
        with open(os.path.join(self.home, "Desktop", "OrvaneBridge_journal.txt"), encoding="utf-8") as handle:
            self.assertIn("Commande inconnue : render\ufffd.", handle.read())
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(10), 0)

    def test_the_window_gets_one_line_per_change_with_lives_class_names(self):
        self.choose(["OrvaneBridge"])
        description = os.path.join(self.folder, "description.json")
        with open(description, "w") as handle:
            json.dump({"set": "Démo", "window": {"x": 10, "y": 20, "width": 1000, "height": 700},
                       "behaviour": {"auto_open_plugin_windows": False}, "views": ["Arranger", "Detail", 7],
                       "tracks": [{"name": "1-MIDI", "midi": True}, {"name": "2-Audio", "midi": False,
                                                                     "devices": [{"name": "EQ Eight"}]}]}, handle)
        read, write = os.pipe()
        process, lines = self.start("--tick", "0.01", "--description", description, "--state-fd", str(write),
                                    pass_fds=(write,))
        os.close(write)
        self.addCleanup(lambda: read is not None and os.close(read))
        pending = [b""]

        def next_line():
            while b"\n" not in pending[0]:
                self.assertTrue(select.select([read], [], [], 20)[0], "no state line")
                pending[0] += os.read(read, 65536)
            line, pending[0] = pending[0].split(b"\n", 1)
            return json.loads(line.decode("utf-8"))

        first = next_line()
        self.assertEqual((first["set"], first["window"], first["selected"]),
                         ("Démo", {"x": 10, "y": 20, "width": 1000, "height": 700}, 0))
        # The views Live opened the Set with, and the window's behaviour, as described.
        self.assertEqual(first["views"], ["Arranger", "Detail"])
        self.assertEqual(first["behaviour"], {"auto_open_plugin_windows": False})
        self.assertEqual([(t["name"], t["kind"]) for t in first["tracks"]], [("1-MIDI", "midi"), ("2-Audio", "audio")])
        eq = first["tracks"][1]["devices"][0]
        self.assertEqual({key: eq[key] for key in ("name", "type", "class_name", "collapsed")},
                         {"name": "EQ Eight", "type": 2, "class_name": "EQEight", "collapsed": False})

        port = int([line for line in lines if line.startswith("surface OrvaneBridge port")][0].split()[-1])
        for request in ({"cmd": "load_path", "path": ["VST3", "Acme", "Pad"]},
                        {"cmd": "load_au", "manufacturer": "Acme", "name": "Verb"},
                        {"cmd": "load_uri", "name": "Reverb", "category": "audio_effects",
                         "uri": "query:AudioFx#Reverb"}):
            self.assertTrue(self.ask(port, request)["ok"], request)
        # One line per change, never the same twice in a row.
        previous, line = first, first
        while len(line["tracks"][0]["devices"]) < 3:
            line = next_line()
            self.assertNotEqual(line, previous)
            previous = line
        devices = line["tracks"][0]["devices"]
        self.assertEqual([(d["name"], d["class_name"]) for d in devices],
                         [("Pad", "PluginDevice"), ("Verb", "AuPluginDevice"), ("Reverb", "Reverb")])
        numbers = [d["id"] for d in devices] + [line["tracks"][1]["devices"][0]["id"]]
        self.assertEqual(len(set(numbers)), 4)
        self.assertEqual(line["tracks"][1]["devices"][0]["id"], eq["id"])

        # Without its reader, Live goes on and quits in order.
        os.close(read)
        read = None
        self.assertEqual(self.ask(port, {"cmd": "load_uri", "name": "Delay", "category": "audio_effects",
                                         "uri": "query:AudioFx#Delay"})["ok"], True)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(10), 0)

    def test_started_as_any_program_it_finds_the_system_root_in_the_environment(self):
        self.choose(["OrvaneBridge"])
        process, lines = self.start(root_in_environment=True)
        port = int([line for line in lines if line.startswith("surface OrvaneBridge port")][0].split()[-1])
        plugins = self.ask(port, {"cmd": "plugin_list"})["plugins"]
        self.assertIn({"format": "VST3", "path": ["VST3", "Acme", "Pad"], "name": "Pad"}, plugins)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(10), 0)

    def test_a_surface_not_chosen_is_not_loaded(self):
        self.choose([])
        process, lines = self.start()
        self.assertFalse(any(line.startswith("surface") for line in lines))
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
