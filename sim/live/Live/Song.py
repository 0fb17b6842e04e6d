from ._base import LiveObject
from .Track import Track


class SongView(LiveObject):
    def __init__(self, song):
        self._song = song
        self._selected = None

    @property
    def selected_track(self):
        return self._selected

    @selected_track.setter
    def selected_track(self, track):
        self._selected = track


class Song(LiveObject):
    def __init__(self, tracks=None, return_tracks=None):
        self._tracks = list(tracks or [])
        self._returns = list(return_tracks or [])
        self._master = Track("Master", midi=False)
        self._view = SongView(self)
        # How many of the next track deletions Live refuses (set by the world's description).
        self._refused_deletions = 0
        if self._tracks:
            self._view._selected = self._tracks[0]

    @property
    def tracks(self):
        return tuple(self._tracks)

    @property
    def return_tracks(self):
        return tuple(self._returns)

    @property
    def master_track(self):
        return self._master

    @property
    def view(self):
        return self._view

    def _create(self, index, midi):
        position = len(self._tracks) if index < 0 else min(index, len(self._tracks))
        track = Track("%d-%s" % (position + 1, "MIDI" if midi else "Audio"), midi=midi)
        self._tracks.insert(position, track)
        self._view._selected = track
        return track

    def create_midi_track(self, index=-1):
        return self._create(index, True)

    def create_audio_track(self, index=-1):
        return self._create(index, False)

    def delete_track(self, index):
        if not 0 <= index < len(self._tracks):
            raise IndexError("index de piste hors limites")
        track = self._tracks[index]
        if track._deletion_fails or self._refused_deletions > 0:
            self._refused_deletions = max(0, self._refused_deletions - 1)
            raise RuntimeError("Live a refusé de supprimer la piste")
        del self._tracks[index]
        if self._view._selected is track:
            self._view._selected = self._tracks[min(index, len(self._tracks) - 1)] if self._tracks else None
