#!/usr/bin/env python3
"""The glyph pin on a small font and lesson: what passes, and what stops the
build with the character named."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_lesson_glyphs.py")
A = "3042:00000000" + "1" * 56  # あ, full width
I = "3044:00000000" + "2" * 56  # い
X = "0058:" + "3" * 32          # X, half width

LESSON = '#include "lesson/not_text.h"\n// "い" in a comment is not printed\nvoid f() { print("あX"); }\n'


class GlyphPinTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.font = self.path("font.hex")
        self.pin = self.path("pin.txt")
        self.source = self.path("lesson.cpp")
        self.write(self.font, f"{A}\n{I}\n{X}\n")
        self.write(self.source, LESSON)
        self.check("--update")

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    @staticmethod
    def write(path, text):
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)

    def check(self, *extra):
        return subprocess.run([sys.executable, CHECKER, self.font, self.pin, self.source, *extra],
                              capture_output=True, text=True)

    def test_pins_only_the_printed_characters(self):
        with open(self.pin, encoding="utf-8") as pin:
            pinned = [line.split()[0] for line in pin if line.startswith("U+")]
        self.assertEqual(pinned, ["U+0058", "U+3042"])
        self.assertEqual(self.check().returncode, 0)

    def test_stops_with_the_character_named(self):
        cases = {
            "a changed glyph": (f"{A[:-1]}0\n{I}\n{X}\n", LESSON, "draws these differently: U+3042 'あ'"),
            "a lost glyph": (f"{I}\n{X}\n", LESSON, "has no glyph for: U+3042 'あ'"),
            "a new text": (f"{A}\n{I}\n{X}\n", LESSON.replace("あX", "あいX"),
                           "never pinned for: U+3044 'い'"),
        }
        for name, (font, lesson, message) in cases.items():
            with self.subTest(name):
                self.write(self.font, font)
                self.write(self.source, lesson)
                result = self.check()
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertIn("--update", result.stderr)

    def test_a_changed_glyph_passes_once_pinned_again(self):
        self.write(self.font, f"{A[:-1]}0\n{I}\n{X}\n")
        self.check("--update")
        self.assertEqual(self.check().returncode, 0)


if __name__ == "__main__":
    unittest.main()
