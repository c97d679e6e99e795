#!/usr/bin/env python3
"""The catalogues' build: every catalogue of the lesson must translate every text of the source,
keep its place for a number and know the source's text as it is now; a fault fails the build and
names the catalogue and the text. Each case spoils a copy of the real catalogues."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

TOP = pathlib.Path(__file__).resolve().parents[2]
TOOL = TOP / 'tools' / 'catalogue.py'
CATALOGUES = ['ja', 'en', 'pt_BR', 'zh_CN', 'fil', 'vi', 'es', 'ko']


def entry(key, msgid, msgstr):
    return f'msgctxt "{key}"\nmsgid "{msgid}"\nmsgstr "{msgstr}"\n'


class Catalogues(unittest.TestCase):
    def build(self, spoil=None, spoiled_name='en'):
        """Runs the tool over copies of the catalogues, `spoil` applied to the text of one of them,
        en.po unless told."""
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            paths = []
            for name in CATALOGUES:
                text = (TOP / 'po' / f'{name}.po').read_text(encoding='utf-8')
                if spoil and name == spoiled_name:
                    spoiled = spoil(text)
                    self.assertNotEqual(spoiled, text, 'the case spoils nothing')
                    text = spoiled
                path = folder / f'{name}.po'
                path.write_text(text, encoding='utf-8')
                paths.append(str(path))
            header = folder / 'catalogue.h'
            run = subprocess.run([sys.executable, str(TOOL), str(header), *paths],
                                 capture_output=True, text=True)
            return run, header.read_text(encoding='utf-8') if header.exists() else None

    def test_the_real_catalogues_build(self):
        run, header = self.build()
        self.assertEqual(run.returncode, 0, run.stderr)
        for tag in ['"ja"', '"en"', '"pt-BR"', '"zh-Hans"', '"fil"', '"vi"', '"es"', '"ko"',
                    '"ja-x-pseudo"']:
            self.assertIn(tag, header)
        # The pseudo-language writes each Japanese text twice.
        self.assertIn('"相似と比相似と比"', header)
        self.assertIn('"左へ{}ピクセル左へ{}ピクセル"', header)

    def test_each_fault_fails_the_build_and_is_named(self):
        heading = entry('Heading', '相似と比', 'Similar figures and ratios')
        left = entry('CopyLeft', '左へ{}ピクセル', '{} pixels left')
        cases = [
            ('a text left out', lambda t: t.replace(heading, ''),
             'en.po: Heading ("相似と比") is not translated'),
            ('a text not yet translated', lambda t: t.replace(heading, entry('Heading', '相似と比', '')),
             'en.po: Heading ("相似と比") is not translated'),
            ('a lost place for the number', lambda t: t.replace(left, entry('CopyLeft', '左へ{}ピクセル', 'pixels left')),
             'en.po: CopyLeft must hold "{}"'),
            ('a source changed since', lambda t: t.replace(heading, entry('Heading', '相似', 'Similar')),
             'en.po: Heading translates "相似", but the source now reads "相似と比"'),
            ('a text the source lacks', lambda t: t + '\n' + entry('Extra', 'おまけ', 'Extra'),
             'en.po: Extra is not in the source catalogue'),
            ('a text given twice', lambda t: t + '\n' + heading, 'en.po: Heading is there twice'),
            ('a line that is no entry', lambda t: t + '\nmsgstr_x "oops"\n', 'cannot read'),
        ]
        for what, spoil, said in cases:
            with self.subTest(what):
                run, header = self.build(spoil)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(said, run.stderr)
                self.assertIsNone(header, 'nothing is made from a faulty catalogue')

    def test_the_readings_of_the_source(self):
        run, header = self.build()
        self.assertIn('{"初期", "しょき"},\n    {"画面", "がめん"},', header)
        self.assertIn('{"長", "なが"},\n    {"さ１", ""},', header)
        heading = 'msgid "相似と比"\nmsgstr "相似《そうじ》と比《ひ》"'
        cases = [
            ('a reading of another text', lambda t: t.replace(heading, 'msgid "相似と比"\nmsgstr "相似《そうじ》の比《ひ》"'),
             'ja.po: Heading: "相似《そうじ》の比《ひ》" without its readings is not "相似と比"'),
            ('a kanji left without its reading', lambda t: t.replace(heading, 'msgid "相似と比"\nmsgstr "相似《そうじ》と比"'),
             'ja.po: Heading: "相似《そうじ》と比" leaves a kanji without its reading'),
            ('an open 《', lambda t: t.replace(heading, 'msgid "相似と比"\nmsgstr "相似《そうじと比"'),
             'ja.po: Heading: 《 without 》'),
            ('a reading over no kanji', lambda t: t.replace(heading, 'msgid "相似と比"\nmsgstr "相似《そうじ》と《と》比《ひ》"'),
             'ja.po: Heading: a reading without its kanji'),
        ]
        for what, spoil, said in cases:
            with self.subTest(what):
                run, header = self.build(spoil, 'ja')
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(said, run.stderr)
                self.assertIsNone(header)

    def test_every_catalogue_says_its_translation_is_a_first_draft(self):
        for name in CATALOGUES[1:]:
            with self.subTest(name):
                text = (TOP / 'po' / f'{name}.po').read_text(encoding='utf-8')
                self.assertIn('This translation is a first draft', text)


if __name__ == '__main__':
    unittest.main()
