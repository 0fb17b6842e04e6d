# OrvaneBridge: the control surface through which AbletonOrvane drives Live.
# Live imports this package and calls create_instance when the surface is chosen in its
# Link, Tempo & MIDI settings.

from .OrvaneBridge import OrvaneBridge


def create_instance(c_instance):
    return OrvaneBridge(c_instance)
