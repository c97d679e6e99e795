"""ふりがな and the lesson's language in the window on a real X server: the readings above the
captions' kanji by the command-line option, by keys and by pointer in the 表示 panel, kept over a
restart, and the language chosen there by keys, kept too."""

import os
import time

import harness
from harness import DESIGN

CONTROLS = {c['caption']: c for c in DESIGN['controls']}
VIEW = tuple(DESIGN['view']['place'])
WATCHED = ('初期画面', '終了')  # buttons that keep their places, enabled from the start
INK = (0, 0, 0)


class Readings:
    """Kana ink, or none, in the band above the caption of button `caption`: from its top edge to
    its caption's first row of ink, inside its frame."""

    def __init__(self, caption, shown):
        self.caption, self.shown = caption, shown

    def check(self, shot):
        left, top, width, height = CONTROLS[self.caption]['place']
        s = shot.scale
        inked = lambda c: c is not None and all(abs(v - w) <= 140 for v, w in zip(c, INK))
        rows = {}
        for x, y, colour in shot.pixels((left + 3, top + 3, left + width - 3, top + height - 3)):
            rows.setdefault(y, 0)
            rows[y] += 1 if inked(colour) else 0
        ys = sorted(rows)
        # The caption: the longest run of rows with ink; the band: the rows above it.
        runs, start = [], None
        for i, y in enumerate(ys + [None]):
            if y is not None and rows[y] >= 1:
                start = i if start is None else start
            elif start is not None:
                runs.append((i - start, start, i))
                start = None
        if not runs:
            return '%s: no caption' % self.caption
        _, first, _ = max(runs)
        if self.shown:
            # The kana are the run just above the caption.
            above = [r for r in runs if r[2] <= first]
            ink = sum(rows[ys[i]] for r in above for i in range(r[1], r[2]))
            if ink < 2 * s * s:
                return '%s: no kana above its caption (%d pixels of ink)' % (self.caption, ink)
        else:
            ink = sum(rows[y] for y in ys[:first])
            if ink:
                return '%s: %d pixels of ink above its caption' % (self.caption, ink)
        return None


def readings(shown):
    return [Readings(c, shown) for c in WATCHED]


def key(session, *keys):
    session.x('xdotool', 'key', '--delay', '60', *keys)


def kept(folder):
    """The settings that the program keeps, as its file has them."""
    path = os.path.join(folder, 'config', 'Velmora', 'Velmora.conf')
    with open(path, encoding='utf-8') as f:
        return dict(line.strip().split('=', 1) for line in f if '=' in line)


def panel(session):
    """The 表示 panel's window once it is open: its place on the screen."""
    for _ in range(100):
        windows = session.x('xdotool', 'search', '--onlyvisible', '--class', 'velmora').split()
        found = [int(w) for w in windows if int(w) != session.window]
        if found:
            out = session.x('xdotool', 'getwindowgeometry', '--shell', str(found[0])).decode()
            geometry = dict(line.split('=') for line in out.split())
            time.sleep(0.3)  # painted
            return tuple(int(geometry[k]) for k in ('X', 'Y', 'WIDTH', 'HEIGHT'))
        time.sleep(0.05)
    raise AssertionError('no panel opened')


def main():
    args = harness.parse_args(__doc__)
    screen = dict(screen=args.screen, scale=args.scale)

    # By the option, for this start alone.
    folder = harness.fresh_artifact_dir(args, 'option')
    with harness.Session(args.program, folder, args=['--furigana=on'], **screen) as session:
        session.expect('by-the-option', readings(True))
    with harness.Session(args.program, folder, **screen) as session:
        session.expect('option-not-kept', readings(False))

    # By keys: Tab passes the controls to 表示, Space opens the panel on the colours; Tab twice
    # to ふりがな, Space switches it on. Kept over a restart.
    folder = harness.fresh_artifact_dir(args, 'keys')
    with harness.Session(args.program, folder, **screen) as session:
        session.expect('off', readings(False))
        key(session, *['Tab'] * 6, 'space')
        panel(session)
        key(session, 'Tab', 'Tab', 'space')
        session.expect('on-by-keys', readings(True))
        key(session, 'Escape')
    if kept(folder).get('furigana') != 'on':
        raise AssertionError('ふりがな is not kept: %s' % kept(folder))
    with harness.Session(args.program, folder, **screen) as session:
        session.expect('kept-after-restart', readings(True))
        # By pointer: 表示, then ふりがな, the row below the languages, about 381 pixels below the
        # panel's top (キーの使い方 follows it).
        session.click_rect(VIEW)
        left, top, width, height = panel(session)
        session.x('xdotool', 'mousemove', str(left + 20 * session.scale),
                  str(top + 381 * session.scale), 'click', '1')
        session.expect('off-by-pointer', readings(False))
    with harness.Session(args.program, folder, **screen) as session:
        session.expect('off-kept', readings(False))
        # The language by keys: Tab from the colours to the language, Down to English.
        key(session, *['Tab'] * 6, 'space')
        panel(session)
        key(session, 'Tab', 'Down', 'Escape')
        time.sleep(0.5)
    if kept(folder).get('language') != 'en':
        raise AssertionError('English is not kept: %s' % kept(folder))


if __name__ == '__main__':
    harness.run(main)
