"""The build's trimming of the page's scripts: only lines that hold nothing but a // comment go,
each leaving its line empty, and the indentation of code; nothing inside a string, a template, a
regular expression or a block comment is taken for one, and a template keeps its spaces."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / 'web'))
from gather import without_comment_lines  # noqa: E402


class WithoutCommentLines(unittest.TestCase):
    CASES = [
        # (what, the script, what is left)
        ('a comment line', 'a();\n  // why\nb();', 'a();\n\nb();'),
        ('a comment after code stays', 'a(); // why\n', 'a(); // why\n'),
        ('slashes in strings', "s = '//';\n// x\nt = \"/*\";\n// y", "s = '//';\n\nt = \"/*\";\n"),
        ('an escaped quote', "s = 'it\\'s // ';\n// x", "s = 'it\\'s // ';\n"),
        ('a template over lines', 'q = `a\n// kept\n${b}`;\n// gone', 'q = `a\n// kept\n${b}`;\n'),
        ('braces within a template', 'q = `${f({ a: `${1}` })}\n// kept`;\n// gone', 'q = `${f({ a: `${1}` })}\n// kept`;\n'),
        ('a block comment over lines', 'a(); /* x\n// kept\n*/\n// gone', 'a(); /* x\n// kept\n*/\n'),
        ('a backtick in a regular expression', 'r = /`/;\n// gone', 'r = /`/;\n'),
        ('a slash in a class', 'r = [/[/`]/g, 1];\n// gone', 'r = [/[/`]/g, 1];\n'),
        ('a division', 'x = a / b / c; // `\n// gone', 'x = a / b / c; // `\n'),
        ('indentation of code', 'if (a) {\n  b();\n\tc();\n}', 'if (a) {\nb();\nc();\n}'),
        ('a template keeps its spaces', 'q = `a\n  b ${\n  c}`;\n  d();', 'q = `a\n  b ${\nc}`;\nd();'),
        ('a block comment keeps its spaces', '/* a\n   b */\n  c();', '/* a\n   b */\nc();'),
    ]

    def test_cases(self):
        for what, script, left in self.CASES:
            with self.subTest(what):
                self.assertEqual(without_comment_lines(script), left)

    def test_an_open_template_stops_the_build(self):
        with self.assertRaises(SystemExit):
            without_comment_lines('q = `a\n// b\n')

    def test_the_page_keeps_its_lines(self):
        for script in (Path(__file__).resolve().parents[2] / 'web').glob('*.js'):
            with self.subTest(script.name):
                text = script.read_text(encoding='utf-8')
                trimmed = without_comment_lines(text)
                self.assertEqual(trimmed.count('\n'), text.count('\n'))
                self.assertLess(len(trimmed), len(text))


if __name__ == '__main__':
    unittest.main()
