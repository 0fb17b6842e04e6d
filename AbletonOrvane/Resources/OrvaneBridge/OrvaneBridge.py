# OrvaneBridge: a Live control surface that answers AbletonOrvane's requests.
#
# One request is one loopback TCP connection carrying one JSON object on one line; the reply
# is one compact JSON line. Connections are read on their own threads, but Live's objects are
# touched only from update_display(), which Live calls on its own thread about every 100 ms:
# requests wait in a queue and run there as small steps, so a long browser walk never stalls
# Live. Standard library only, Python 3.7 syntax.

import hmac
import itertools
import json
import os
import queue
import re
import socket
import threading
import time
import traceback
import unicodedata

import Live

SCRIPT_VERSION = "0.7.1"

HOST = "127.0.0.1"
DEFAULT_PORT = 9871
PORT_VARIABLE = "ORVANE_BRIDGE_PORT"
TOKEN_FILE_NAME = "OrvaneBridge.token"
MAX_REQUEST_BYTES = 1 << 20
# Deeper than any command needs, far below what the decoder's recursion allows.
MAX_REQUEST_DEPTH = 64
READ_DEADLINE = 5.0
TICK_BUDGET = 0.03
JOURNAL_NAME = "OrvaneBridge_journal.txt"
JOURNAL_OLD_NAME = "OrvaneBridge_journal.1.txt"
JOURNAL_MAX_BYTES = 512 * 1024
UNDELIVERED_MEMORY = 120.0
CAPTURE_TRACK_NAME = "Orvane (capture)"
# Stored with each temporary capture track in the Set: the script recognises its own tracks by
# this mark, never by their name, so a user's track of the same name is left alone.
CAPTURE_MARK = "orvane_capture_track"

# Seconds a command may take inside Live: a few seconds under the edition's time-out, so the
# edition always hears what was done.
BUDGETS = {
    "ping": 2.0,
    "load_uri": 7.0,
    "load_path": 7.0,
    "load_au": 7.0,
    "clear_devices": 7.0,
    "plugin_list": 80.0,
    "native_list": 50.0,
    "browser_stats": 100.0,
    "capture_prepare": 17.0,
    "native_capture_prepare": 17.0,
    "capture_cleanup": 7.0,
    "remove_capture_tracks": 7.0,
}
# Commands that change the Set run one at a time.
EXCLUSIVE = {"load_uri", "load_path", "load_au", "clear_devices", "capture_prepare", "native_capture_prepare",
             "capture_cleanup", "remove_capture_tracks"}

STRING = "texte"
STRINGS = "liste de textes"
BOOLEAN = "booléen"
# Fields of each command: name -> (kind, required). A kind may also be a tuple of allowed texts.
COMMANDS = {
    "ping": {},
    "plugin_list": {},
    "native_list": {},
    "browser_stats": {},
    "load_uri": {"name": (STRING, True), "category": (STRING, True), "uri": (STRING, False)},
    "load_path": {"path": (STRINGS, True)},
    "load_au": {"manufacturer": (STRING, True), "name": (STRING, True)},
    "clear_devices": {"what": (("audioFX", "instrument", "all"), True)},
    "capture_prepare": {"manufacturer": (STRING, True), "name": (STRING, True), "path": (STRINGS, False)},
    "native_capture_prepare": {"name": (STRING, True), "category": (STRING, True), "uri": (STRING, False),
                               "load": (BOOLEAN, True), "reuse_track": (BOOLEAN, True)},
    "capture_cleanup": {},
    "remove_capture_tracks": {},
}

PLUGIN_FORMATS = {"VST3": "VST3", "VST": "VST", "VST2": "VST", "AUv2": "AU", "AU": "AU", "Audio Units": "AU"}
# The browser's device folders, named as the categories of the device list.
NATIVE_ROOTS = ("instruments", "audio_effects", "midi_effects", "max_for_live")
CATEGORY_TYPES = {"instruments": 1, "audio_effects": 2, "midi_effects": 4}
MAX_FOLDER_TYPES = {"Max Instrument": 1, "Max Audio Effect": 2, "Max MIDI Effect": 4}
DEVICE_INSTRUMENT = 1
DEVICE_AUDIO_EFFECT = 2
DEVICE_MIDI_EFFECT = 4
ENGLISH_DEVICE_NAMES = {"operator", "wavetable", "simpler", "sampler", "reverb", "compressor", "eq eight",
                        "utility", "arpeggiator", "chord", "delay", "drum rack"}


# The texts of a JSON document (their brackets are no nesting) and what is neither bracket nor brace.
_JSON_TEXTS = re.compile(r'"[^"\\]*(?:\\.[^"\\]*)*"')
_NOT_BRACKETS = re.compile(r'[^\[\]{}]+')
_DEPTH_STEPS = {"[": 1, "{": 1, "]": -1, "}": -1}
# Halves of UTF-16 pairs: JSON's \uD800 escapes decode to them, and no UTF-8 text can hold them.
_SURROGATES = re.compile("[\ud800-\udfff]")


def _too_deep(text):
    """Whether the JSON text nests arrays and objects deeper than MAX_REQUEST_DEPTH, found
    without decoding it (the decoder recurses once per level)."""
    marks = _NOT_BRACKETS.sub("", _JSON_TEXTS.sub("", text))
    if len(marks) <= MAX_REQUEST_DEPTH:
        return False
    return max(itertools.accumulate(map(_DEPTH_STEPS.__getitem__, marks))) > MAX_REQUEST_DEPTH


def _folded(text):
    decomposed = unicodedata.normalize("NFKD", text)
    return "".join(c for c in decomposed if c.isalnum()).casefold()


def _find_child(items, name):
    """The item named `name` among `items`, and how it was matched (None when absent)."""
    for item in items:
        if item.name == name:
            return item, "exacte"
    lowered = name.casefold()
    for item in items:
        if item.name.casefold() == lowered:
            return item, "sans la casse"
    folded = _folded(name)
    if folded:
        for item in items:
            if _folded(item.name) == folded:
                return item, "approchée"
    return None, None


def _worse(first, second):
    order = ["exacte", "sans la casse", "approchée"]
    return first if order.index(first) >= order.index(second) else second


def _identity(obj):
    pointer = getattr(obj, "_live_ptr", None)
    return pointer if pointer is not None else id(obj)


class BadRequest(Exception):
    pass



class _Journal(object):
    """A size-bounded text journal on the Desktop; one older copy is kept. Never fails: a text
    that UTF-8 cannot hold is written with replacement characters."""

    def __init__(self):
        self._lock = threading.Lock()
        desktop = os.path.join(os.path.expanduser("~"), "Desktop")
        self.path = os.path.join(desktop, JOURNAL_NAME)
        self._old = os.path.join(desktop, JOURNAL_OLD_NAME)

    def write(self, message):
        try:
            line = _SURROGATES.sub("\ufffd", "%s — %s\n" % (time.strftime("%Y-%m-%d %H:%M:%S"), message))
            with self._lock:
                try:
                    if os.path.getsize(self.path) > JOURNAL_MAX_BYTES:
                        os.replace(self.path, self._old)
                except OSError:
                    pass
                os.makedirs(os.path.dirname(self.path), exist_ok=True)
                with open(self.path, "a", encoding="utf-8") as handle:
                    handle.write(line)
        except Exception:
            pass


class _Job(object):
    def __init__(self, request):
        self.request = request
        self.cmd = request["cmd"]
        self.deadline = time.monotonic() + BUDGETS.get(self.cmd, 5.0)
        self.started = None
        self.steps = None
        self.reply = None
        self.done = threading.Event()
        self.abandoned = False
        # Set by a load: what to recognise if the same load comes again because this reply was lost.
        self.load_record = None


class OrvaneBridge(object):
    def __init__(self, c_instance):
        self._c = c_instance
        self._journal = _Journal()
        self._jobs = queue.Queue()
        self._active = []
        self._undelivered_lock = threading.Lock()
        self._undelivered = {}
        self._stopping = threading.Event()
        # The capture under way: its track, the track selected before it, and whether the
        # browser was visible then. Live's thread only.
        self._capture = None
        self._socket = None
        self.port = None
        self._open_listener()

    # -- Live's calls -------------------------------------------------------------------------

    def update_display(self):
        while True:
            try:
                self._active.append(self._jobs.get_nowait())
            except queue.Empty:
                break
        end = time.monotonic() + TICK_BUDGET
        exclusive_running = False
        for job in list(self._active):
            if job.cmd in EXCLUSIVE:
                if exclusive_running:
                    continue
                exclusive_running = True
            self._advance(job, end)

    def disconnect(self):
        self._stopping.set()
        if self._socket is not None:
            try:
                self._socket.close()
            except OSError:
                pass
        for job in self._active:
            self._finish(job, self._failure("OrvaneBridge s'arrête (Live se ferme ou la surface a été retirée)"))
        self._journal.write("OrvaneBridge arrêté.")

    def build_midi_map(self, midi_map_handle):
        pass

    def receive_midi(self, midi_bytes):
        pass

    def refresh_state(self):
        pass

    def can_lock_to_devices(self):
        return False

    def connect_script_instances(self, instanciated_scripts):
        pass

    # -- listener ----------------------------------------------------------------------------

    def _open_listener(self):
        text = os.environ.get(PORT_VARIABLE, "")
        try:
            port = int(text) if text else DEFAULT_PORT
        except ValueError:
            port = DEFAULT_PORT
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            listener.bind((HOST, port))
            listener.listen(16)
        except OSError as error:
            listener.close()
            self._journal.write("OrvaneBridge %s : impossible d'écouter sur %s:%d (%s)." % (
                SCRIPT_VERSION, HOST, port, error))
            return
        listener.settimeout(0.5)
        self._socket = listener
        self.port = listener.getsockname()[1]
        self._journal.write("OrvaneBridge %s à l'écoute sur %s:%d." % (SCRIPT_VERSION, HOST, self.port))
        thread = threading.Thread(target=self._accept_loop, name="OrvaneBridge listener")
        thread.daemon = True
        thread.start()

    def _accept_loop(self):
        while not self._stopping.is_set():
            try:
                connection, _ = self._socket.accept()
            except socket.timeout:
                continue
            except OSError:
                if self._stopping.is_set():
                    return
                time.sleep(0.1)
                continue
            thread = threading.Thread(target=self._serve, args=(connection,), name="OrvaneBridge connection")
            thread.daemon = True
            thread.start()

    def _serve(self, connection):
        try:
            with connection:
                try:
                    reply, job = self._answer(connection)
                except Exception:
                    # Whatever went wrong, the edition hears it rather than a closed connection.
                    trace = traceback.format_exc()
                    self._journal.write("Erreur de connexion :\n" + trace)
                    reply = dict(self._failure("erreur interne d'OrvaneBridge", "script_error"), traceback=trace)
                    job = None
                if reply is None:
                    return
                try:
                    connection.sendall(self._encode(reply))
                except OSError:
                    if job is not None and job.load_record is not None:
                        self._remember_undelivered(job.load_record)
                        self._journal.write("Réponse à %s non remise : l'app ne l'a pas reçue." % job.cmd)
        except Exception:
            self._journal.write("Erreur de connexion :\n" + traceback.format_exc())

    def _encode(self, reply):
        try:
            return (json.dumps(reply, ensure_ascii=False, separators=(",", ":")) + "\n").encode("utf-8")
        except UnicodeEncodeError:
            # A text that UTF-8 cannot hold travels as JSON escapes.
            return (json.dumps(reply, separators=(",", ":")) + "\n").encode("ascii")

    def _answer(self, connection):
        """The reply to the connection's request, and the job that ran it (None for a refusal).
        A connection closed without a byte (the edition's probe) gets no reply at all."""
        try:
            data = self._read_line(connection)
            if data is None:
                return None, None
            request = self._parse(data)
            self._check_token(request)
            cmd = self._validate(request)
        except BadRequest as refusal:
            self._journal.write("Requête refusée : %s." % refusal)
            code = "unauthorized" if isinstance(refusal, Unauthorized) else "bad_request"
            return self._failure(str(refusal), code), None
        if cmd is None:
            self._journal.write("Commande inconnue : %s." % request.get("cmd"))
            return self._failure("commande inconnue", "bad_request"), None
        job = _Job(request)
        self._jobs.put(job)
        if not job.done.wait(BUDGETS.get(cmd, 5.0) + 2.0):
            job.abandoned = True
            return self._failure("Live n'a pas traité « %s » à temps (Live est peut-être occupé)" % cmd), job
        return job.reply, job

    def _read_line(self, connection):
        deadline = time.monotonic() + READ_DEADLINE
        received = b""
        while b"\n" not in received:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise BadRequest("requête incomplète après %d s" % READ_DEADLINE)
            connection.settimeout(remaining)
            try:
                chunk = connection.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                return None
            if not chunk:
                break
            received += chunk
            if len(received.split(b"\n", 1)[0]) > MAX_REQUEST_BYTES:
                raise BadRequest("requête trop volumineuse (plus de 1 Mio)")
        if not received:
            return None
        return received.split(b"\n", 1)[0]

    def _parse(self, data):
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            raise BadRequest("requête illisible (UTF-8 invalide)")
        if _too_deep(text):
            raise BadRequest("requête trop imbriquée (plus de %d niveaux)" % MAX_REQUEST_DEPTH)
        try:
            request = json.loads(text)
        except (ValueError, RecursionError):
            raise BadRequest("requête illisible (JSON invalide)")
        if not isinstance(request, dict):
            raise BadRequest("la requête n'est pas un objet JSON")
        return request

    def _check_token(self, request):
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), TOKEN_FILE_NAME)
        try:
            with open(path, "r", encoding="ascii") as handle:
                expected = handle.read(4096).strip()
        except (OSError, UnicodeDecodeError):
            expected = ""
        given = request.get("token")
        if not expected or not isinstance(given, str) or not hmac.compare_digest(
                given.encode("utf-8", "surrogatepass"), expected.encode("ascii")):
            raise Unauthorized("jeton d'accès absent ou incorrect : relancez AbletonOrvane, qui réinstalle OrvaneBridge")

    def _validate(self, request):
        """The command name, None for a command this version does not know; BadRequest otherwise."""
        cmd = request.get("cmd")
        if not isinstance(cmd, str):
            raise BadRequest("champ « cmd » absent ou qui n'est pas un texte")
        fields = COMMANDS.get(cmd)
        if fields is None:
            return None
        for name, (kind, required) in fields.items():
            if name not in request:
                if required:
                    raise BadRequest("champ « %s » absent pour %s" % (name, cmd))
                continue
            value = request[name]
            texts = [value] if isinstance(value, str) else value if isinstance(value, list) else []
            if any(isinstance(text, str) and _SURROGATES.search(text) for text in texts):
                raise BadRequest("champ « %s » de %s : caractère invalide (moitié isolée d'une paire UTF-16)" % (
                    name, cmd))
            if kind == STRING:
                valid = isinstance(value, str)
            elif kind == BOOLEAN:
                valid = isinstance(value, bool)
            elif kind == STRINGS:
                valid = isinstance(value, list) and all(isinstance(element, str) for element in value)
            else:
                valid = isinstance(value, str) and value in kind
            if not valid:
                expected = kind if kind in (STRING, STRINGS, BOOLEAN) else "l'un de " + ", ".join(kind)
                raise BadRequest("champ « %s » de %s : %s attendu" % (name, cmd, expected))
        return cmd

    def _failure(self, message, code=None):
        reply = {"ok": False, "error": message, "script_version": SCRIPT_VERSION}
        if code is not None:
            reply["error_code"] = code
        return reply

    # -- jobs, on Live's thread --------------------------------------------------------------

    def _advance(self, job, end):
        if job.steps is None and time.monotonic() >= job.deadline:
            self._finish(job, self._failure("Live était occupé par une autre commande : « %s » non exécutée" % job.cmd))
            return
        try:
            if job.steps is None:
                job.started = time.monotonic()
                self._journal.write("← " + self._describe(job.request))
                job.steps = self._handler(job)
            while time.monotonic() < end:
                next(job.steps)
        except StopIteration as finished:
            self._finish(job, finished.value)
        except Exception as error:
            reply = self._failure("%s : %s" % (type(error).__name__, error), "script_error")
            reply["traceback"] = traceback.format_exc()
            self._finish(job, reply)

    def _finish(self, job, reply):
        if job in self._active:
            self._active.remove(job)
        reply.setdefault("script_version", SCRIPT_VERSION)
        job.reply = reply
        ok = reply.get("ok")
        self._journal.write("→ %s : %s" % (job.cmd, "ok" if ok is True else reply.get("error", "terminé")))
        if job.abandoned and job.load_record is not None:
            self._remember_undelivered(job.load_record)
        job.done.set()

    def _describe(self, request):
        cmd = request["cmd"]
        if cmd == "load_path":
            return "load_path " + " › ".join(request["path"])
        if "name" in request:
            return "%s « %s »" % (cmd, request["name"])
        if cmd == "clear_devices":
            return "clear_devices " + request["what"]
        return cmd

    def _handler(self, job):
        return getattr(self, "_cmd_" + job.cmd)(job)

    def _remember_undelivered(self, record):
        """record = (request key, identity of the device loaded or of the devices before, name)."""
        with self._undelivered_lock:
            self._undelivered[record[0]] = (record[1], record[2], time.monotonic())

    def _take_undelivered(self, key):
        with self._undelivered_lock:
            entry = self._undelivered.pop(key, None)
        if entry is None or time.monotonic() - entry[2] > UNDELIVERED_MEMORY:
            return None
        return entry

    # -- Live helpers ------------------------------------------------------------------------

    def _song(self):
        return self._c.song()

    def _application(self):
        return Live.Application.get_application()

    def _live_version(self):
        application = self._application()
        return "%d.%d.%d" % (application.get_major_version(), application.get_minor_version(),
                             application.get_bugfix_version())

    def _track_type(self, track):
        song = self._song()
        if track == song.master_track:
            return "Master"
        if any(track == other for other in song.return_tracks):
            return "Retour"
        return "MIDI" if track.has_midi_input else "Audio"

    def _track_info(self, track):
        return {"name": track.name, "type": self._track_type(track)}

    def _walk(self, items, path, depth=None):
        """Yields (item, path to the item) depth first; below devices (their presets) only when a
        depth is given, and then at most `depth` deep."""
        for item in items:
            item_path = path + [item.name]
            yield item, item_path
            if (item.is_device and depth is None) or (depth is not None and len(item_path) >= depth):
                continue
            for found in self._walk(item.children, item_path, depth):
                yield found

    # -- commands ----------------------------------------------------------------------------

    def _cmd_ping(self, job):
        reply = {"ok": True, "live_version": self._live_version(), "script_version": SCRIPT_VERSION}
        track = self._song().view.selected_track
        if track is not None:
            reply["selected_track"] = self._track_info(track)
        return reply
        yield  # a step like every command, answered at once

    # Finding what to load. Each finder is a step generator that returns (item, path used, match,
    # expected device type) or a failure reply (a dict) in the shape of a load's reply.

    def _find_by_path(self, path):
        items = list(self._application().browser.plugins.children)
        match = "exacte"
        used = []
        item = None
        for index, name in enumerate(path):
            item, how = _find_child(items, name)
            if item is None:
                return {"ok": False, "error_code": "not_found", "path": path, "available": [i.name for i in items],
                        "error": "« %s » introuvable dans Plug-ins%s" % (
                            name, "".join(" › " + part for part in used))}
            match = _worse(match, how)
            used.append(item.name)
            if index < len(path) - 1:
                items = list(item.children)
            yield
        if item is None or not item.is_loadable:
            return {"ok": False, "error_code": "not_found", "path": path, "available": [i.name for i in items],
                    "error": "aucun plugin chargeable à ce chemin"}
        return item, used, match, None

    def _find_audio_unit(self, manufacturer, name):
        top = list(self._application().browser.plugins.children)
        folder, _ = _find_child(top, "AUv2")
        if folder is None:
            return {"ok": False, "error_code": "no_au_folder", "top_level": [item.name for item in top],
                    "error": "pas de dossier AUv2 dans Plug-ins"}
        maker, maker_match = _find_child(list(folder.children), manufacturer)
        if maker is None:
            return {"ok": False, "error_code": "not_found", "manufacturer_found": False,
                    "manufacturer_plugins": [], "error": "aucun dossier « %s » dans AUv2" % manufacturer}
        plugins = [item for item, _ in self._walk(maker.children, []) if item.is_device]
        item, how = _find_child(plugins, name)
        if item is None:
            return {"ok": False, "error_code": "not_found", "manufacturer_found": True,
                    "manufacturer_plugins": [plugin.name for plugin in plugins],
                    "error": "« %s » absent du dossier « %s »" % (name, maker.name)}
        yield
        return item, [folder.name, maker.name, item.name], _worse(maker_match, how), None

    def _find_device(self, name, category, uri):
        browser = self._application().browser
        roots = [(key, getattr(browser, key)) for key in NATIVE_ROOTS]
        roots.sort(key=lambda pair: pair[0] != category)
        found = None
        by_name = None
        count = 0
        for key, root in roots:
            for item, path in self._walk(root.children, [root.name]):
                count += 1
                if count % 200 == 0:
                    yield
                if not item.is_device or not item.is_loadable:
                    continue
                if uri is not None and item.uri == uri:
                    found = (item, path, "exacte")
                    break
                if by_name is None and key == category and item.name == name:
                    by_name = (item, path, "exacte" if uri is None else "par le nom")
            if found is not None:
                break
        found = found or by_name
        if found is None:
            reply = {"ok": False, "error_code": "not_found",
                     "error": "« %s » introuvable dans le navigateur de Live" % name}
            if uri is not None:
                reply["uri"] = uri
            return reply
        item, path, match = found
        expected = CATEGORY_TYPES.get(category)
        if category == "max_for_live" and len(path) > 2:
            expected = MAX_FOLDER_TYPES.get(path[1])
        return item, path, match, expected

    def _cmd_load_path(self, job):
        path = job.request["path"]
        found = yield from self._find_by_path(path)
        if isinstance(found, dict):
            return found
        result = yield from self._load(job, ("load_path",) + tuple(path), *found)
        return result

    def _cmd_load_au(self, job):
        manufacturer, name = job.request["manufacturer"], job.request["name"]
        found = yield from self._find_audio_unit(manufacturer, name)
        if isinstance(found, dict):
            return found
        result = yield from self._load(job, ("load_au", manufacturer, name), *found)
        return result

    def _cmd_load_uri(self, job):
        name, category, uri = job.request["name"], job.request["category"], job.request.get("uri")
        found = yield from self._find_device(name, category, uri)
        if isinstance(found, dict):
            return found
        result = yield from self._load(job, ("load_uri", category, name, uri or ""), *found)
        return result

    def _load(self, job, request_key, item, used_path, match, expected):
        """Loads `item` on the selected track and waits, tick by tick, until Live shows it.
        `expected` is the device type when the browser tells it (Live's own devices)."""
        song = self._song()
        track = song.view.selected_track
        if track is None:
            return {"ok": False, "error": "aucune piste sélectionnée dans Live"}
        key = request_key + (_identity(track),)
        earlier = self._take_undelivered(key)
        if earlier is not None:
            # The same load again after a reply that was lost, or after Live finished late.
            previous, name = earlier[0], earlier[1]
            for position, device in enumerate(track.devices):
                identity = _identity(device)
                if identity == previous or (isinstance(previous, tuple) and identity not in previous
                                            and device.name == name):
                    return {"ok": True, "already_present": True, "path": used_path, "match": match,
                            "track": self._track_info(track), "position": position,
                            "added": {"name": device.name, "type": int(device.type)}}
        tracks_before = [_identity(t) for t in song.tracks]
        devices_before = [_identity(d) for d in track.devices]
        names_before = [d.name for d in track.devices]
        self._application().browser.load_item(item)
        patience = 1.5 if not self._can_hold(track, expected) else None
        started = time.monotonic()
        while True:
            yield
            new_tracks = [t for t in song.tracks if _identity(t) not in tracks_before]
            target = new_tracks[0] if new_tracks else track
            added = [(position, device) for position, device in enumerate(target.devices)
                     if new_tracks or _identity(device) not in devices_before]
            if added:
                break
            waited = time.monotonic() - started
            if time.monotonic() >= job.deadline or (patience is not None and waited >= patience):
                if patience is not None or not self._can_hold(track, expected):
                    return {"ok": False, "error_code": "no_device_added", "path": used_path, "match": match,
                            "track": self._track_info(track),
                            "error": "Live n'a ajouté aucun appareil sur « %s »" % track.name}
                self._remember_undelivered((key, tuple(devices_before), item.name))
                return {"ok": False, "error_code": "load_pending", "path": used_path, "match": match,
                        "track": self._track_info(track),
                        "error": "Live n'a pas encore chargé « %s » après %d s : vérifiez la piste « %s » "
                                 "avant de réessayer" % (item.name, round(waited), track.name)}
        position, device = added[-1]
        job.load_record = (key, _identity(device), device.name)
        reply = {"ok": True, "path": used_path, "match": match, "track": self._track_info(track),
                 "added": {"name": device.name, "type": int(device.type)}, "position": position}
        names_after = [d.name for d in target.devices]
        if new_tracks:
            reply["new_track"] = self._track_info(target)
            reply["identity"] = "nouvelle piste « %s » avec %s" % (target.name, ", ".join(names_after))
        else:
            kept = set(_identity(d) for d in target.devices)
            replaced = [name for identity, name in zip(devices_before, names_before) if identity not in kept]
            if replaced:
                reply["replaced_devices"] = [{"name": name} for name in replaced]
            reply["identity"] = "%d avant, %d après (« %s » en position %d)" % (
                len(names_before), len(names_after), device.name, position + 1)
        return reply

    def _can_hold(self, track, device_type):
        """False when Live never puts a device of this type on the track (an instrument on the
        master or a return, a MIDI effect on an audio track)."""
        kind = self._track_type(track)
        if device_type == DEVICE_INSTRUMENT:
            return kind not in ("Master", "Retour")
        if device_type == DEVICE_MIDI_EFFECT:
            return kind == "MIDI"
        return True

    def _cmd_clear_devices(self, job):
        what = job.request["what"]
        track = self._song().view.selected_track
        if track is None:
            return {"ok": False, "error": "aucune piste sélectionnée dans Live"}
        wanted = {"audioFX": (DEVICE_AUDIO_EFFECT,), "instrument": (DEVICE_INSTRUMENT,), "all": None}[what]
        devices = list(track.devices)
        removed = []
        removed_identities = set()
        errors = []
        for index in reversed(range(len(devices))):
            device = devices[index]
            if wanted is not None and int(device.type) not in wanted:
                continue
            try:
                track.delete_device(index)
                removed.insert(0, {"name": device.name})
                removed_identities.add(_identity(device))
            except Exception as error:
                errors.append({"error": "« %s » n'a pas pu être retiré : %s" % (device.name, error)})
        yield
        remaining = list(track.devices)
        confirmed = not any(_identity(device) in removed_identities for device in remaining)
        reply = {"ok": not errors, "track": self._track_info(track), "removed": removed,
                 "devices_after": [{"name": device.name} for device in remaining], "confirmed": confirmed}
        if errors:
            reply["errors"] = errors
            reply["error"] = "%d appareil%s non retiré%s" % (len(errors), "s" if len(errors) > 1 else "",
                                                             "s" if len(errors) > 1 else "")
        return reply

    # -- capture tracks ----------------------------------------------------------------------

    def _is_capture_track(self, track):
        return bool(track.get_data(CAPTURE_MARK, False))

    def _current_capture_track(self):
        if self._capture is None:
            return None
        track = self._capture["track"]
        return track if any(other == track for other in self._song().tracks) else None

    def _leftover_count(self):
        current = self._current_capture_track()
        return sum(1 for track in self._song().tracks if self._is_capture_track(track) and track != current)

    def _open_capture_track(self):
        """A new temporary MIDI track at the end of the Set, selected, with what to restore noted."""
        song = self._song()
        previous = song.view.selected_track
        browser_was_visible = self._application().view.is_view_visible("Browser")
        song.create_midi_track(-1)
        track = song.tracks[len(song.tracks) - 1]
        track.name = CAPTURE_TRACK_NAME
        track.set_data(CAPTURE_MARK, True)
        song.view.selected_track = track
        self._capture = {"track": track, "previous": previous, "browser_was_visible": browser_was_visible}
        return track

    def _show_device_chain(self):
        view = self._application().view
        errors = []
        for name, show in (("Detail", True), ("Detail/DeviceChain", True), ("Browser", False)):
            try:
                if show:
                    view.show_view(name)
                else:
                    view.hide_view(name)
            except Exception as error:
                errors.append("%s : %s" % (name, error))
        return errors

    def _previous_track_info(self):
        previous = self._capture["previous"] if self._capture else None
        return {"name": previous.name} if previous is not None else None

    def _track_exists(self, track):
        song = self._song()
        return any(track == other for other in list(song.tracks) + list(song.return_tracks) + [song.master_track])

    def _close_capture_track(self):
        """Deletes the temporary track, selects the track noted before it and restores the browser;
        the reply of capture_cleanup. A track Live refuses to delete stays marked, for the next
        removal of leftover capture tracks."""
        song = self._song()
        capture, self._capture = self._capture, None
        reply = {"ok": True}
        try:
            index = [i for i, track in enumerate(song.tracks) if track == capture["track"]][0]
            song.delete_track(index)
            reply["deleted"] = True
            reply["detail"] = "piste temporaire « %s » supprimée" % CAPTURE_TRACK_NAME
        except Exception as error:
            reply.update(ok=False, deleted=False, error=str(error),
                         detail="Live a refusé de supprimer la piste temporaire (%s)" % error)
        previous = capture["previous"]
        if previous is not None and self._track_exists(previous):
            song.view.selected_track = previous
            reply["restored_track"] = previous.name
        elif previous is not None:
            reply["previous_track_missing"] = True
        if capture["browser_was_visible"]:
            self._application().view.show_view("Browser")
            reply["browser"] = "navigateur réaffiché"
        else:
            reply["browser"] = "navigateur laissé masqué, comme avant la capture"
        return reply

    def _window_api(self, device):
        """What the device exposes of its window: Live's API opens no plug-in window itself."""
        view_names = sorted(name for name in dir(device.view) if not name.startswith("_"))
        window_names = sorted(name for name in dir(device) if "window" in name.lower() and not name.startswith("_"))
        return {"device_view": view_names, "window": window_names}

    def _cmd_capture_prepare(self, job):
        request = job.request
        path = request.get("path")
        if path:
            found = yield from self._find_by_path(path)
            key = ("capture_prepare",) + tuple(path)
        else:
            found = yield from self._find_audio_unit(request["manufacturer"], request["name"])
            key = ("capture_prepare", request["manufacturer"], request["name"])
        if isinstance(found, dict):
            return found
        track = self._open_capture_track()
        reply = yield from self._load(job, key, *found)
        if reply.get("ok") is not True:
            self._close_capture_track()
            return reply
        errors = self._show_device_chain()
        device = track.devices[reply["position"]]
        reply.update(device_name=device.name, capture_track=track.name, window_api=self._window_api(device),
                     leftover_capture_tracks=self._leftover_count())
        if self._previous_track_info() is not None:
            reply["previous_track"] = self._previous_track_info()
        if errors:
            reply["view_errors"] = errors
        return reply

    def _cmd_native_capture_prepare(self, job):
        request = job.request
        track = self._current_capture_track() if request["reuse_track"] else None
        if track is None:
            track = self._open_capture_track()
        reply = {"ok": True, "capture_track": track.name, "device_name": request["name"]}
        view = {}
        if request["load"]:
            found = yield from self._find_device(request["name"], request["category"], request.get("uri"))
            if isinstance(found, dict):
                self._close_capture_track()
                return found
            loaded = yield from self._load(
                job, ("native_capture_prepare", request["category"], request["name"]), *found)
            if loaded.get("ok") is not True:
                self._close_capture_track()
                return loaded
            device = track.devices[loaded["position"]]
            device.view.is_collapsed = False
            view["collapsed_after"] = device.view.is_collapsed
            reply.update(added=loaded["added"], path=loaded["path"], match=loaded["match"],
                         device_name=device.name)
        errors = self._show_device_chain()
        application_view = self._application().view
        view.update(detail_visible=application_view.is_view_visible("Detail"),
                    device_chain_visible=application_view.is_view_visible("Detail/DeviceChain"),
                    browser_was_visible=self._capture["browser_was_visible"], errors=errors)
        reply["view"] = view
        if self._previous_track_info() is not None:
            reply["previous_track"] = self._previous_track_info()
        return reply

    def _cmd_capture_cleanup(self, job):
        if self._current_capture_track() is None:
            self._capture = None
            return {"ok": True, "detail": "aucune piste temporaire à supprimer"}
        return self._close_capture_track()
        yield  # a step like every command, answered at once

    def _cmd_remove_capture_tracks(self, job):
        song = self._song()
        selected = song.view.selected_track
        fallback = self._capture["previous"] if self._capture else None
        removed = []
        errors = []
        for index in reversed(range(len(song.tracks))):
            track = song.tracks[index]
            if not self._is_capture_track(track):
                continue
            devices = [device.name for device in track.devices]
            try:
                song.delete_track(index)
                removed.insert(0, {"index": index, "devices": devices})
            except Exception as error:
                errors.append("piste %d : %s" % (index, error))
            yield
        if self._current_capture_track() is None:
            self._capture = None
        reply = {"ok": not errors, "removed": removed}
        target = selected if selected is not None and self._track_exists(selected) else None
        if target is None and fallback is not None and self._track_exists(fallback):
            target = fallback
        if target is None and song.tracks:
            target = song.tracks[0]
        if target is not None:
            song.view.selected_track = target
            reply["restored_track"] = target.name
        if errors:
            reply["error"] = "pistes de capture non supprimées : " + " ; ".join(errors)
        return reply

    def _cmd_plugin_list(self, job):
        started = time.monotonic()
        plugins = []
        presets = 0
        count = 0
        for top in list(self._application().browser.plugins.children):
            plugin_format = PLUGIN_FORMATS.get(top.name)
            if plugin_format is None:
                continue
            for item, path in self._walk(top.children, [top.name]):
                count += 1
                if count % 200 == 0:
                    yield
                    if time.monotonic() >= job.deadline:
                        return {"ok": False, "error": "liste des plugins incomplète après %d s" % (
                            time.monotonic() - started)}
                if item.is_device and item.is_loadable:
                    plugins.append({"format": plugin_format, "path": path, "name": item.name})
                    presets += sum(1 for child in item.children if child.is_loadable)
                elif item.is_loadable:
                    presets += 1
        return {"ok": True, "plugins": plugins, "live_version": self._live_version(), "presets_excluded": presets,
                "duration_s": round(time.monotonic() - started, 3)}

    def _cmd_native_list(self, job):
        started = time.monotonic()
        browser = self._application().browser
        devices = []
        count = 0
        for category in NATIVE_ROOTS:
            root = getattr(browser, category)
            for item, path in self._walk(root.children, [root.name]):
                count += 1
                if count % 200 == 0:
                    yield
                    if time.monotonic() >= job.deadline:
                        return {"ok": False, "error": "liste des appareils incomplète après %d s" % (
                            time.monotonic() - started)}
                if item.is_device and item.is_loadable:
                    device = {"category": category, "path": path[:-1], "name": item.name}
                    if item.uri:
                        device["uri"] = item.uri
                    devices.append(device)
        known = sum(1 for device in devices if device["name"].casefold() in ENGLISH_DEVICE_NAMES)
        verdict = "anglais (noms d'origine de Live)" if known else "indéterminée (aucun nom d'appareil connu)"
        return {"ok": True, "devices": devices, "language": {"verdict": verdict}, "live_version": self._live_version(),
                "duration_s": round(time.monotonic() - started, 3)}

    def _cmd_browser_stats(self, job):
        started = time.monotonic()
        formats = []
        count = 0
        for top in list(self._application().browser.plugins.children):
            began = time.monotonic()
            loadable = 0
            items = 0
            for item, _ in self._walk(top.children, [top.name], depth=5):
                items += 1
                count += 1
                if item.is_loadable:
                    loadable += 1
                if count % 200 == 0:
                    yield
            formats.append({"name": top.name, "loadable": loadable, "items": items,
                            "duration_s": round(time.monotonic() - began, 3)})
        return {"ok": True, "formats": formats, "duration_s": round(time.monotonic() - started, 3)}


class Unauthorized(BadRequest):
    pass
