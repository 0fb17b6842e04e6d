# OrvaneBridge against the simulated Live, over real loopback connections: the test plays Live's
# main loop on its own thread while client threads send requests.

import importlib.util
import json
import os
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LIVE = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(LIVE))
SCRIPT = os.path.join(ROOT, "AbletonOrvane", "Resources", "OrvaneBridge")
sys.path.insert(0, LIVE)

from Live import _world  # noqa: E402
import world  # noqa: E402

TOKEN = "0123456789abcdef0123456789abcdef"


def plugin(name, device_type, presets=0):
    return {"name": name, "type": device_type,
            "children": [{"name": "%s %d" % (name, i), "loadable": True} for i in range(presets)]}


PLUGINS = [
    {"name": "AUv2", "children": [{"name": "Acme", "children": [plugin("Verb", 2), plugin("Bass Synth", 1)]}]},
    {"name": "VST3", "children": [{"name": "Acme", "children": [plugin("Verb", 2, presets=3), plugin("Pad", 1)]},
                                  plugin("Loose", 2)]},
    {"name": "VST", "children": [{"name": "Local", "children": [plugin("Old Verb", 2)]}]},
]


class BridgeFixture(unittest.TestCase):
    description = {}

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        os.environ["HOME"] = self.folder
        os.environ["ORVANE_BRIDGE_PORT"] = "0"
        package = os.path.join(self.folder, "OrvaneBridge")
        shutil.copytree(SCRIPT, package, ignore=shutil.ignore_patterns("__pycache__"))
        self.token_file = os.path.join(package, "OrvaneBridge.token")
        with open(self.token_file, "w") as handle:
            handle.write(TOKEN + "\n")
        spec = importlib.util.spec_from_file_location("OrvaneBridge", os.path.join(package, "__init__.py"),
                                                      submodule_search_locations=[package])
        module = importlib.util.module_from_spec(spec)
        sys.modules["OrvaneBridge"] = module
        spec.loader.exec_module(module)
        self.module = sys.modules["OrvaneBridge.OrvaneBridge"]

        self.running = True
        self.ready = threading.Event()
        self.live = threading.Thread(target=self._live_loop)
        self.live.start()
        self.ready.wait(5)
        self.addCleanup(self._stop)

    def _live_loop(self):
        _world.take_ownership()
        description = {"browser": {"plugins": PLUGINS}}
        description.update(self.description)
        self.application = world.build(description)

        class Instance(object):
            def __init__(self, application):
                self._application = application

            def song(self):
                return self._application.get_document()

        self.surface = sys.modules["OrvaneBridge"].create_instance(Instance(self.application))
        self.ready.set()
        while self.running:
            _world.tick()
            self.surface.update_display()
            time.sleep(0.005)
        self.surface.disconnect()

    def _stop(self):
        self.running = False
        self.live.join(5)
        sys.modules.pop("OrvaneBridge", None)
        sys.modules.pop("OrvaneBridge.OrvaneBridge", None)

    def on_live(self, action):
        """Runs `action` on Live's thread and returns its result."""
        done = threading.Event()
        result = []
        _world.after_ticks(0, lambda: (result.append(action()), done.set()))
        self.assertTrue(done.wait(5))
        return result[0]

    def exchange(self, raw, timeout=15.0):
        with socket.create_connection(("127.0.0.1", self.surface.port), timeout=timeout) as connection:
            connection.sendall(raw)
            received = b""
            while b"\n" not in received:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                received += chunk
        return json.loads(received.split(b"\n")[0].decode("utf-8")) if received.strip() else None

    def send(self, request, token=TOKEN):
        if token is not None:
            request = dict(request, token=token)
        return self.exchange(json.dumps(request).encode("utf-8") + b"\n")

    def state(self):
        return self.on_live(lambda: world.state(self.application))


class RequestsTest(BridgeFixture):
    def test_ping_names_the_versions_and_the_selected_track(self):
        reply = self.send({"cmd": "ping"})
        self.assertEqual(reply["ok"], True)
        self.assertEqual(reply["script_version"], self.module.SCRIPT_VERSION)
        self.assertEqual(reply["live_version"], "12.1.5")
        self.assertEqual(reply["selected_track"], {"name": "1-MIDI", "type": "MIDI"})

    def test_refusals_name_the_fault_and_the_listener_serves_the_next_request(self):
        old_script = {"ok": False, "error_code": "bad_request", "error": "commande inconnue",
                      "script_version": self.module.SCRIPT_VERSION}
        self.assertEqual(self.send({"cmd": "teleport"}), old_script)
        cases = [
            (b"{not json\n", "bad_request"),
            (b" \t\n", "bad_request"),
            (b"[1, 2]\n", "bad_request"),
            (json.dumps({"cmd": "load_path", "path": "VST3", "token": TOKEN}).encode() + b"\n", "bad_request"),
            (json.dumps({"cmd": "clear_devices", "what": "everything", "token": TOKEN}).encode() + b"\n",
             "bad_request"),
            (json.dumps({"cmd": 3, "token": TOKEN}).encode() + b"\n", "bad_request"),
            (b"\xff\xfe\n", "bad_request"),
            (json.dumps({"cmd": "ping"}).encode() + b"\n", "unauthorized"),
            (json.dumps({"cmd": "ping", "token": "f" * 32}).encode() + b"\n", "unauthorized"),
            (json.dumps({"cmd": "ping", "token": 12}).encode() + b"\n", "unauthorized"),
        ]
        for raw, code in cases:
            with self.subTest(raw=raw[:40]):
                reply = self.exchange(raw)
                self.assertEqual(reply["ok"], False)
                self.assertEqual(reply["error_code"], code)
                self.assertNotEqual(reply["error"], "commande inconnue")
                self.assertNotIn(TOKEN, json.dumps(reply))
        # 1 MiB and one byte, never a line.
        big = b'{"cmd": "ping", "pad": "' + b"x" * (1 << 20) + b'"}\n'
        self.assertEqual(self.exchange(big)["error_code"], "bad_request")
        self.assertEqual(self.send({"cmd": "ping"})["ok"], True)

    def test_a_missing_token_file_refuses_everything(self):
        os.remove(self.token_file)
        self.assertEqual(self.send({"cmd": "ping"})["error_code"], "unauthorized")

    def test_a_probe_is_dropped_silently_and_two_clients_are_served_at_once(self):
        probe = socket.create_connection(("127.0.0.1", self.surface.port))
        probe.close()
        replies = []
        clients = [threading.Thread(target=lambda: replies.append(self.send({"cmd": "ping"}))) for _ in range(2)]
        for client in clients:
            client.start()
        for client in clients:
            client.join(10)
        self.assertEqual([reply["ok"] for reply in replies], [True, True])

    def test_a_command_that_raises_answers_with_its_traceback(self):
        def broken(job):
            raise ValueError("cassé")
            yield
        self.surface._cmd_ping = broken
        reply = self.send({"cmd": "ping"})
        self.assertEqual(reply["ok"], False)
        self.assertIn("cassé", reply["error"])
        self.assertIn("Traceback", reply["traceback"])
        del self.surface._cmd_ping
        self.assertEqual(self.send({"cmd": "ping"})["ok"], True)

    def test_the_journal_is_on_the_desktop_and_never_holds_the_token(self):
        self.send({"cmd": "ping"})
        self.send({"cmd": "ping", "token": "wrong" * 8}, token=None)
        with open(os.path.join(self.folder, "Desktop", "OrvaneBridge_journal.txt"), encoding="utf-8") as handle:
            journal = handle.read()
        self.assertIn("ping", journal)
        self.assertNotIn(TOKEN, journal)
        self.assertNotIn("wrong", journal)

    def test_the_journal_never_raises(self):
        journal = self.module._Journal()

        class Unprintable(object):
            def __str__(self):
                raise ValueError("illisible")

        journal.write("Verb\ud800 et \udfff")
        journal.write(Unprintable())
        with open(journal.path, encoding="utf-8") as handle:
            self.assertIn("Verb\ufffd et \ufffd\n", handle.read())
        os.remove(journal.path)
        os.mkdir(journal.path)
        journal.write("vers un dossier")

    def test_a_job_that_fails_before_its_first_step_is_answered_once(self):
        calls = []

        def broken(request):
            calls.append(request)
            raise UnicodeEncodeError("utf-8", "\ud800", 0, 1, "surrogates not allowed")
        self.surface._describe = broken
        reply = self.send({"cmd": "ping"})
        self.assertEqual((reply["ok"], reply["error_code"]), (False, "script_error"))
        self.assertIn("UnicodeEncodeError", reply["traceback"])
        del self.surface._describe
        self.assertEqual(self.send({"cmd": "ping"})["ok"], True)
        self.assertEqual(len(calls), 1)
        self.assertTrue(self.live.is_alive())

    def test_a_fault_while_reading_a_request_is_answered(self):
        def broken(request):
            raise KeyError("cmd")
        self.surface._validate = broken
        reply = self.send({"cmd": "ping"})
        self.assertEqual((reply["ok"], reply["error_code"]), (False, "script_error"))
        self.assertIn("KeyError", reply["traceback"])
        del self.surface._validate
        self.assertEqual(self.send({"cmd": "ping"})["ok"], True)

    def test_live_objects_refuse_other_threads(self):
        with self.assertRaises(_world.ForeignThreadError):
            self.application.get_document().tracks


class LoadsTest(BridgeFixture):
    description = {"tracks": [{"name": "1-MIDI", "midi": True, "devices": [{"name": "Operator", "type": 1}]},
                              {"name": "2-Audio", "midi": False}], "selected": 1}

    def select(self, index):
        def choose():
            song = self.application.get_document()
            song.view.selected_track = song.master_track if index == "master" else song.tracks[index]
        self.on_live(choose)

    def test_a_vst3_loads_on_the_selected_track(self):
        reply = self.send({"cmd": "load_path", "path": ["VST3", "Acme", "Verb"]})
        self.assertEqual(reply["ok"], True, reply)
        self.assertEqual(reply["match"], "exacte")
        self.assertEqual(reply["path"], ["VST3", "Acme", "Verb"])
        self.assertEqual(reply["track"], {"name": "2-Audio", "type": "Audio"})
        self.assertEqual(reply["added"], {"name": "Verb", "type": 2})
        self.assertEqual(reply["position"], 0)
        # A deliberate second copy is always loaded.
        again = self.send({"cmd": "load_path", "path": ["VST3", "Acme", "Verb"]})
        self.assertNotIn("already_present", again)
        self.assertEqual(again["position"], 1)
        self.assertEqual([d["name"] for d in self.state()["tracks"][1]["devices"]], ["Verb", "Verb"])

    def test_matches_that_are_not_exact_say_so_and_misses_list_what_was_there(self):
        reply = self.send({"cmd": "load_path", "path": ["vst3", "ACME", "verb"]})
        self.assertEqual((reply["ok"], reply["match"]), (True, "sans la casse"))
        missing = self.send({"cmd": "load_path", "path": ["VST3", "Acme", "Chorus"]})
        self.assertEqual((missing["ok"], missing["error_code"]), (False, "not_found"))
        self.assertEqual(missing["available"], ["Verb", "Pad"])

    def test_audio_units_by_maker_and_name(self):
        self.assertEqual(self.send({"cmd": "load_au", "manufacturer": "Acme", "name": "Verb"})["ok"], True)
        absent_maker = self.send({"cmd": "load_au", "manufacturer": "Other", "name": "Verb"})
        self.assertEqual((absent_maker["error_code"], absent_maker["manufacturer_found"]), ("not_found", False))
        absent = self.send({"cmd": "load_au", "manufacturer": "Acme", "name": "Chorus"})
        self.assertEqual((absent["manufacturer_found"], absent["manufacturer_plugins"]), (True, ["Verb", "Bass Synth"]))

    def test_an_instrument_on_an_audio_track_makes_a_midi_track(self):
        reply = self.send({"cmd": "load_au", "manufacturer": "Acme", "name": "Bass Synth"})
        self.assertEqual(reply["ok"], True, reply)
        self.assertEqual(reply["new_track"], {"name": "3-MIDI", "type": "MIDI"})
        self.assertEqual(reply["track"], {"name": "2-Audio", "type": "Audio"})

    def test_an_instrument_over_an_instrument_replaces_it(self):
        self.select(0)
        reply = self.send({"cmd": "load_uri", "name": "Wavetable", "category": "instruments",
                           "uri": "query:Synths#Wavetable"})
        self.assertEqual(reply["ok"], True, reply)
        self.assertEqual(reply["replaced_devices"], [{"name": "Operator"}])

    def test_an_instrument_on_the_master_track_adds_nothing(self):
        self.select("master")
        reply = self.send({"cmd": "load_uri", "name": "Operator", "category": "instruments"})
        self.assertEqual((reply["ok"], reply["error_code"]), (False, "no_device_added"))
        self.assertEqual(reply["track"]["type"], "Master")

    def test_a_device_missing_from_the_browser(self):
        reply = self.send({"cmd": "load_uri", "name": "Nope", "category": "instruments", "uri": "query:Synths#Nope"})
        self.assertEqual((reply["error_code"], reply["uri"]), ("not_found", "query:Synths#Nope"))

    def test_no_audio_units_folder(self):
        def remove_au():
            self.application.browser.plugins._children.pop(0)
        self.on_live(remove_au)
        reply = self.send({"cmd": "load_au", "manufacturer": "Acme", "name": "Verb"})
        self.assertEqual((reply["error_code"], reply["top_level"]), ("no_au_folder", ["VST3", "VST"]))

    def test_a_load_whose_reply_was_lost_is_recognised_when_asked_again(self):
        key = ("load_path", "VST3", "Acme", "Pad")
        self.select(0)
        first = self.send({"cmd": "load_path", "path": ["VST3", "Acme", "Pad"]})
        self.assertEqual(first["ok"], True)
        # The edition never got that reply.
        track_identity = self.on_live(lambda: id(self.application.get_document().tracks[0]))
        device_identity = self.on_live(lambda: id(self.application.get_document().tracks[0].devices[0]))
        self.surface._remember_undelivered((key + (track_identity,), device_identity, "Pad"))
        again = self.send({"cmd": "load_path", "path": ["VST3", "Acme", "Pad"]})
        self.assertEqual(again["already_present"], True)
        self.assertEqual(len(self.state()["tracks"][0]["devices"]), 1)

    def test_clear_devices(self):
        self.select(0)
        self.send({"cmd": "load_path", "path": ["VST3", "Acme", "Verb"]})
        reply = self.send({"cmd": "clear_devices", "what": "audioFX"})
        self.assertEqual(reply["ok"], True)
        self.assertEqual(reply["removed"], [{"name": "Verb"}])
        self.assertEqual(reply["devices_after"], [{"name": "Operator"}])
        self.assertEqual(reply["confirmed"], True)
        self.select(1)
        empty = self.send({"cmd": "clear_devices", "what": "instrument"})
        self.assertEqual((empty["ok"], empty["removed"], empty["track"]["type"]), (True, [], "Audio"))


class ListsTest(BridgeFixture):
    def test_plugin_list_counts_presets_and_keeps_paths(self):
        reply = self.send({"cmd": "plugin_list"})
        self.assertEqual(reply["ok"], True)
        self.assertEqual(reply["presets_excluded"], 3)
        entries = {(entry["format"], tuple(entry["path"])) for entry in reply["plugins"]}
        self.assertIn(("VST3", ("VST3", "Acme", "Verb")), entries)
        self.assertIn(("VST3", ("VST3", "Loose")), entries)
        self.assertIn(("VST", ("VST", "Local", "Old Verb")), entries)
        self.assertIn(("AU", ("AUv2", "Acme", "Bass Synth")), entries)
        self.assertEqual(len(entries), 6)

    def test_native_list_gives_categories_folder_paths_and_uris(self):
        reply = self.send({"cmd": "native_list"})
        self.assertEqual(reply["ok"], True)
        devices = reply["devices"]
        eq = [d for d in devices if d["name"] == "EQ Eight"][0]
        self.assertEqual(eq, {"category": "audio_effects", "path": ["Audio Effects"], "name": "EQ Eight",
                              "uri": "query:AudioFx#EQ%20Eight"})
        compressor = [d for d in devices if d["name"] == "Compressor"][0]
        self.assertEqual(compressor["path"], ["Audio Effects", "Dynamics"])
        kinds = {d["path"][1] for d in devices if d["category"] == "max_for_live"}
        self.assertEqual(kinds, {"Max Audio Effect", "Max Instrument", "Max MIDI Effect"})
        self.assertIn("anglais", reply["language"]["verdict"])

    def test_browser_stats_walk_each_format_to_depth_five(self):
        reply = self.send({"cmd": "browser_stats"})
        formats = {entry["name"]: entry for entry in reply["formats"]}
        self.assertEqual(set(formats), {"AUv2", "VST3", "VST"})
        self.assertEqual(formats["VST3"]["loadable"], 3 + 3)  # three plug-ins and Verb's presets


if __name__ == "__main__":
    unittest.main()
