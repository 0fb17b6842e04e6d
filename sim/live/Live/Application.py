from . import _world
from ._base import LiveObject


def get_application():
    return _world.application()


class ApplicationView(LiveObject):
    def __init__(self):
        self._visible = {"Browser", "Session", "Detail", "Detail/DeviceChain"}

    def is_view_visible(self, name):
        return name in self._visible

    def show_view(self, name):
        self._visible.add(name)

    def hide_view(self, name):
        self._visible.discard(name)


class Application(LiveObject):
    def __init__(self, version, browser, song):
        self._version = tuple(version)
        self._browser = browser
        self._song = song
        self._view = ApplicationView()

    def get_major_version(self):
        return self._version[0]

    def get_minor_version(self):
        return self._version[1]

    def get_bugfix_version(self):
        return self._version[2]

    @property
    def browser(self):
        return self._browser

    @property
    def view(self):
        return self._view

    def get_document(self):
        return self._song
