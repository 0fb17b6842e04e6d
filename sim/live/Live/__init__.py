# A stand-in for Live's own Python module, with the names of Live's API, so that a control
# surface written for Live runs unchanged against the simulated Live.

from . import Application, Browser, Device, Song, Track  # noqa: F401
