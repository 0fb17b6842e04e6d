# The capture commands: the temporary track is made, recognised by its mark, removed, and the
# user's selection and browser are given back.

import unittest

from test_bridge import BridgeFixture, TOKEN  # noqa: F401


class CaptureTest(BridgeFixture):
    description = {"tracks": [{"name": "Voix", "midi": False}, {"name": "Orvane (capture)", "midi": True},
                              {"name": "Basse", "midi": True}], "selected": 0}

    def marked(self):
        return self.on_live(lambda: [t.name for t in self.application.get_document().tracks
                                     if t.get_data("orvane_capture_track", False)])

    def test_prepare_then_clean_up_gives_the_set_back(self):
        reply = self.send({"cmd": "capture_prepare", "manufacturer": "Acme", "name": "Verb",
                           "path": ["VST3", "Acme", "Verb"]})
        self.assertEqual(reply["ok"], True, reply)
        self.assertEqual(reply["capture_track"], "Orvane (capture)")
        self.assertEqual(reply["previous_track"], {"name": "Voix"})
        self.assertEqual(reply["device_name"], "Verb")
        self.assertEqual(reply["leftover_capture_tracks"], 0)
        self.assertIn("is_collapsed", reply["window_api"]["device_view"])
        state = self.state()
        self.assertEqual(state["selected"], "Orvane (capture)")
        self.assertNotIn("Browser", state["views"])
        self.assertEqual(len(state["tracks"]), 4)

        cleanup = self.send({"cmd": "capture_cleanup"})
        self.assertEqual((cleanup["deleted"], cleanup["restored_track"]), (True, "Voix"))
        state = self.state()
        self.assertEqual([t["name"] for t in state["tracks"]], ["Voix", "Orvane (capture)", "Basse"])
        self.assertEqual(state["selected"], "Voix")
        self.assertIn("Browser", state["views"])
        # The user's own track of that name is never ours.
        self.assertEqual(self.send({"cmd": "capture_cleanup"})["detail"], "aucune piste temporaire à supprimer")
        self.assertEqual(self.send({"cmd": "remove_capture_tracks"})["removed"], [])

    def test_a_plugin_missing_from_the_browser_leaves_no_track(self):
        reply = self.send({"cmd": "capture_prepare", "manufacturer": "Acme", "name": "Chorus"})
        self.assertEqual((reply["ok"], reply["error_code"], reply["manufacturer_found"]), (False, "not_found", True))
        self.assertEqual(len(self.state()["tracks"]), 3)

    def test_a_device_is_prepared_in_two_steps_on_one_track(self):
        first = self.send({"cmd": "native_capture_prepare", "name": "Reverb", "category": "audio_effects",
                           "uri": "query:AudioFx#Reverb", "load": False, "reuse_track": False})
        self.assertEqual(first["ok"], True, first)
        self.assertEqual(first["view"]["browser_was_visible"], True)
        self.assertNotIn("collapsed_after", first["view"])
        second = self.send({"cmd": "native_capture_prepare", "name": "Reverb", "category": "audio_effects",
                            "uri": "query:AudioFx#Reverb", "load": True, "reuse_track": True})
        self.assertEqual(second["ok"], True, second)
        self.assertEqual(second["view"]["collapsed_after"], False)
        self.assertEqual(second["view"]["detail_visible"], True)
        tracks = self.state()["tracks"]
        self.assertEqual(len(tracks), 4)
        self.assertEqual(tracks[-1]["devices"], [{"name": "Reverb", "type": 2}])

    def test_a_track_live_refuses_to_delete_is_left_over_then_removed(self):
        self.send({"cmd": "native_capture_prepare", "name": "Reverb", "category": "audio_effects",
                   "load": False, "reuse_track": False})
        self.on_live(lambda: setattr(self.application.get_document().tracks[-1], "_deletion_fails", True))
        cleanup = self.send({"cmd": "capture_cleanup"})
        self.assertEqual((cleanup["deleted"], cleanup["restored_track"]), (False, "Voix"))
        self.on_live(lambda: setattr(self.application.get_document().tracks[-1], "_deletion_fails", False))
        # A second, empty leftover from another capture.
        prepared = self.send({"cmd": "capture_prepare", "manufacturer": "Acme", "name": "Verb"})
        self.assertEqual(prepared["leftover_capture_tracks"], 1)
        self.assertEqual(self.marked(), ["Orvane (capture)", "Orvane (capture)"])

        removal = self.send({"cmd": "remove_capture_tracks"})
        self.assertEqual(removal["ok"], True)
        self.assertEqual(removal["removed"], [{"index": 3, "devices": []}, {"index": 4, "devices": ["Verb"]}])
        self.assertEqual(removal["restored_track"], "Voix")
        self.assertEqual(self.marked(), [])
        self.assertEqual([t["name"] for t in self.state()["tracks"]], ["Voix", "Orvane (capture)", "Basse"])

    def test_a_hidden_browser_stays_hidden_and_a_deleted_previous_track_is_reported(self):
        self.on_live(lambda: self.application.view.hide_view("Browser"))
        self.send({"cmd": "capture_prepare", "manufacturer": "Acme", "name": "Verb"})
        self.on_live(lambda: self.application.get_document().delete_track(0))
        cleanup = self.send({"cmd": "capture_cleanup"})
        self.assertEqual(cleanup["previous_track_missing"], True)
        self.assertNotIn("restored_track", cleanup)
        self.assertNotIn("Browser", self.state()["views"])

    def test_capture_requests_are_checked_like_the_others(self):
        reply = self.send({"cmd": "native_capture_prepare", "name": "Reverb", "category": "audio_effects",
                           "load": "yes", "reuse_track": False})
        self.assertEqual(reply["error_code"], "bad_request")
        self.assertNotEqual(reply["error"], "commande inconnue")



class LeftoverTest(BridgeFixture):
    # A track an earlier capture marked and left, beside a user track of the same name.
    description = {"tracks": [{"name": "Voix", "midi": False},
                              {"name": "Orvane (capture)", "midi": True, "devices": [{"name": "Reverb", "type": 2}],
                               "data": {"orvane_capture_track": True}},
                              {"name": "Orvane (capture)", "midi": True}], "selected": 0}

    def test_a_track_marked_by_an_earlier_capture_is_counted_then_removed(self):
        prepared = self.send({"cmd": "capture_prepare", "manufacturer": "Acme", "name": "Verb"})
        self.assertEqual(prepared["leftover_capture_tracks"], 1)
        self.send({"cmd": "capture_cleanup"})
        removal = self.send({"cmd": "remove_capture_tracks"})
        self.assertEqual(removal["removed"], [{"index": 1, "devices": ["Reverb"]}])
        self.assertEqual([t["name"] for t in self.state()["tracks"]], ["Voix", "Orvane (capture)"])

if __name__ == "__main__":
    unittest.main()
