# The simulated Live's one process-wide state: the running application, the thread that owns
# Live's objects, and the work Live does at its next ticks.

import threading

_owner = None
_application = None
_scheduled = []


class ForeignThreadError(RuntimeError):
    pass


def take_ownership():
    """The calling thread becomes Live's main thread: the only one allowed to touch its objects."""
    global _owner
    _owner = threading.get_ident()


def check_thread():
    if _owner is not None and threading.get_ident() != _owner:
        raise ForeignThreadError("l'API de Live n'est utilisable que depuis le fil de Live")


def install(application):
    global _application
    _application = application
    del _scheduled[:]


def application():
    return _application


def after_ticks(count, action):
    _scheduled.append([max(0, count), action])


def tick():
    """One tick of Live's main loop: runs what was due; the surfaces are called after this."""
    due = [entry for entry in _scheduled if entry[0] <= 0]
    for entry in _scheduled:
        entry[0] -= 1
    for entry in due:
        _scheduled.remove(entry)
        entry[1]()
