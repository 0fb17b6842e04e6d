from . import _world


class LiveObject(object):
    """Refuses every public read or write from a thread other than Live's, as Live does."""

    def __getattribute__(self, name):
        if not name.startswith("_"):
            _world.check_thread()
        return object.__getattribute__(self, name)

    def __setattr__(self, name, value):
        if not name.startswith("_"):
            _world.check_thread()
        object.__setattr__(self, name, value)
