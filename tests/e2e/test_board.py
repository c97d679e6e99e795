"""The teacher's board in the window with real X input, at a pixel ratio of 2: undo and redo of
the ink by keys and controls, compared by pixels with the same strokes drawn anew; the board saved
through the file dialog into the pictures folder and copied to the clipboard, each decoded and
compared with gamen's screenshot; the list of keys by ? and F1, and from the 表示 panel."""

import os
import re
import shutil
import subprocess
import tempfile
import time

import figure
import harness
import xscreen
from test_keyboard import ring_probes
from test_profiles import VIEW, open_panel, panels

# Strokes of every pen (its option index), crossing each other; the erasers cross the colours.
STROKES = [
    (0, [(100, 100), (300, 140), (420, 260)]),
    (6, [(120, 200), (260, 90), (280, 95)]),
    (7, [(90, 120), (320, 150)]),
    (1, [(200, 60), (210, 300)]),
    (4, [(150, 250), (400, 240)]),
    (2, [(500, 100), (520, 400)]),
    (5, [(480, 300), (600, 320)]),
    (3, [(250, 95), (250, 260), (520, 250)]),
]
BOARD = {c['name']: tuple(c['place']) for c in harness.DESIGN['board']}
AREA = (harness.SURFACE_OFFSET[0], harness.SURFACE_OFFSET[1],
        harness.SURFACE_OFFSET[0] + harness.SURFACE_SIZE[0],
        harness.SURFACE_OFFSET[1] + harness.SURFACE_SIZE[1])
PICTURE_SIZE = tuple(v * harness.DESIGN['pictureScale'] for v in harness.SURFACE_SIZE)
PNG_END = b'IEND\xaeB`\x82'  # a PNG's last chunk, which has no data
PICTURE_NAME = re.compile(r'^相似と比-20\d\d-\d\d-\d\d-\d{4}\.png$')


def draw(session, index):
    pen, way = STROKES[index]
    session.click_rect(figure.PENS[pen][0])
    session.drag([figure.client(p) for p in way])


def keys(session, chord):
    session.x('xdotool', 'key', chord)
    time.sleep(0.1)


def drawing_area(session):
    """gamen's drawing area now, as (width, height, RGB), once two screenshots agree."""
    last = None
    for _ in range(50):
        shot = session.screenshot().crop(AREA)
        if last is not None and shot.rgb == last.rgb:
            return (shot.width, shot.height, shot.rgb)
        last = shot
        time.sleep(0.1)
    raise AssertionError('gamen did not settle')


def differing(a, b):
    assert a[:2] == b[:2], 'sizes %s and %s' % (a[:2], b[:2])
    return sum(1 for i in range(0, len(a[2]), 3) if a[2][i:i + 3] != b[2][i:i + 3])


def expect_anew(session, label, steps_area, strokes):
    """The strokes drawn anew from a clear board show the very pixels that the steps left."""
    session.click_rect(figure.CONTROLS['初期画面'])
    session.click_rect(figure.CONTROLS['メモ'])
    for i in strokes:
        draw(session, i)
    anew = drawing_area(session)
    session.save(session.screenshot(), label)
    n = differing(steps_area, anew)
    assert n == 0, '%s: %d pixels differ from the strokes %s drawn anew' % (label, n, strokes)


def undo_and_redo(session):
    session.click_rect(figure.CONTROLS['メモ'])
    for i in (0, 1, 2, 3):
        draw(session, i)
    keys(session, 'ctrl+z')
    keys(session, 'ctrl+z')
    expect_anew(session, 'two-undone', drawing_area(session), [0, 1])
    for i in (2, 3):
        draw(session, i)
    keys(session, 'ctrl+z')
    keys(session, 'ctrl+z')
    keys(session, 'ctrl+shift+z')
    session.click_rect(BOARD['Undo'])
    session.click_rect(BOARD['Redo'])
    keys(session, 'ctrl+y')
    expect_anew(session, 'redone', drawing_area(session), [0, 1, 2, 3])
    keys(session, 'ctrl+z')
    keys(session, 'ctrl+z')
    draw(session, 4)         # drops the two undone
    keys(session, 'ctrl+y')  # nothing to redo
    expect_anew(session, 'new-stroke-after-undo', drawing_area(session), [0, 1, 4])
    session.click_rect(figure.CONTROLS['初期画面'])
    session.click_rect(figure.CONTROLS['メモ'])
    keys(session, 'ctrl+z')  # the history went with the ink
    expect_anew(session, 'reset', drawing_area(session), [])


def picture(session, pictures):
    """A full lesson with ink of every pen, saved and copied."""
    for control in ('初期画面', 'ＤＥ', '長さ１', '長さ２', 'Hint1', 'ＤＦ', 'Hint2', 'メモ'):
        session.click_rect(figure.CONTROLS[control])
    for i in range(len(STROKES)):
        draw(session, i)
    shown = drawing_area(session)
    session.save(session.screenshot(), 'full-lesson')
    assert shown[:2] == PICTURE_SIZE, 'gamen shows %s at ratio 2' % (shown[:2],)

    session.click_rect(BOARD['SavePicture'])
    # The dialog, with the name chosen in the pictures folder: taken as it stands.
    session.x('xdotool', 'search', '--sync', '--onlyvisible', '--name', '^画像で保存$')
    time.sleep(0.5)
    keys(session, 'Return')
    saved = []
    for _ in range(50):
        saved = [f for f in os.listdir(pictures) if f.endswith('.png')]
        if saved:
            break
        time.sleep(0.1)
    assert len(saved) == 1 and PICTURE_NAME.match(saved[0]), 'saved: %s' % saved
    path = os.path.join(pictures, saved[0])
    # Read once the program has written all of it, to its last chunk: a busy machine lets the test
    # see the file while it is still being written.
    for _ in range(100):
        with open(path, 'rb') as f:
            data = f.read()
        if data.endswith(PNG_END):
            break
        time.sleep(0.1)
    shutil.copy(path, os.path.join(session.artifacts, 'saved.png'))
    n = differing(xscreen.parse_png(data), shown)
    assert n == 0, 'the saved picture differs from gamen in %d pixels' % n

    # Ctrl+C with the focus on gamen, as a click there gives it.
    session.click(*figure.client((700, 600)))
    keys(session, 'ctrl+c')
    copied = session.x('xclip', '-selection', 'clipboard', '-t', 'image/png', '-o')
    n = differing(xscreen.parse_png(copied), shown)
    assert n == 0, 'the copied picture differs from gamen in %d pixels' % n


def key_list(session):
    """? and F1 open キーの使い方 as a window of its own; Escape closes it."""
    for chord in ('question', 'F1'):
        keys(session, chord)
        session.x('xdotool', 'search', '--sync', '--onlyvisible', '--name', '^キーの使い方$')
        time.sleep(0.3)
        session.save(session.screenshot(), 'keys-' + chord)
        keys(session, 'Escape')
        wait_gone(session, '^キーの使い方$', 'キーの使い方 (%s)' % chord)


def keys_from_the_panel(session):
    """キーの使い方 in the 表示 panel by real keys: the panel closes and the list opens; Escape closes
    it, and the focus ring stands round 表示 again."""
    session.click_rect(VIEW)
    open_panel(session)
    panel = panels(session)
    for _ in range(3):  # past the language's row and ふりがな
        keys(session, 'Tab')
    keys(session, 'space')
    listed = session.x('xdotool', 'search', '--sync', '--onlyvisible', '--name', '^キーの使い方$')
    if set(panels(session)) != {int(w) for w in listed.split()}:
        raise AssertionError('the panel %s stayed open beside the list' % panel)
    time.sleep(0.3)
    session.save(session.screenshot(), 'keys-from-the-panel')
    keys(session, 'Escape')
    wait_gone(session, '^キーの使い方$', 'the panel\'s キーの使い方')
    session.expect('focus-back-on-view', ring_probes('表示', VIEW))
    if panels(session):
        raise AssertionError('a window is still open: %s' % panels(session))


def wait_gone(session, name, what):
    for _ in range(50):
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', name],
                               env=dict(os.environ, DISPLAY=session.xvfb.display),
                               capture_output=True, check=False)
        if found.returncode != 0:
            return
        time.sleep(0.1)
    raise AssertionError('%s stayed open after Escape' % what)


def main():
    args = harness.parse_args(__doc__)
    if not shutil.which('xclip'):
        raise AssertionError('missing xclip (package xclip)')
    home = tempfile.mkdtemp(prefix='velmora-board-')
    try:
        pictures = os.path.join(home, 'Pictures')
        os.makedirs(pictures)
        env = {'HOME': home, 'XDG_CONFIG_HOME': os.path.join(home, '.config')}
        with harness.Session(args.program, harness.artifact_dir(args, 'board'), screen=args.screen,
                             scale=args.scale, env=env) as session:
            assert session.client_size() == harness.CLIENT_SIZE, 'at the design\'s size'
            key_list(session)
            keys_from_the_panel(session)
            undo_and_redo(session)
            picture(session, pictures)
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == '__main__':
    harness.run(main)
