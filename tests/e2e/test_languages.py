"""The window in each language and the pseudo-language under X, through AT-SPI on a private D-Bus
session: started by --lang, every control that a screen reader finds is named as the language's
catalogue names it (a pen by its row and colour), none by its Japanese name where the two differ,
gamen by the language's word for the figure; and every control lies inside the window, none over
another but the design's own pixel between two pens. A screenshot of each is kept."""

import os
import re
import shutil
import tempfile

import harness
from test_accessibility import IMAGE, RADIO, accessibility_bus, missing_tools, program_tree

CHECK_BOX, LABEL, PUSH_BUTTON = 7, 29, 43  # AT-SPI's roles
CONTROLS = (CHECK_BOX, LABEL, PUSH_BUTTON, RADIO)
PENS = ['PenThinRed', 'PenThinYellow', 'PenThinBlue', 'PenThinEraser',
        'PenBoldRed', 'PenBoldYellow', 'PenBoldBlue', 'PenBoldEraser']


def names(texts):
    """What the catalogue `texts` names each of the design's controls and gamen, by its name."""
    named = {}
    for c in harness.DESIGN['controls']:
        m = re.fullmatch(r'Option1\((\d)\)', c['name'])
        named[c['name']] = texts[PENS[int(m.group(1))]] if m else texts[c['text']]
    named['view'] = texts['View']
    return named


def extents(node):
    out = node.bus.call(node.dest, node.path, 'org.a11y.atspi.Component.GetExtents', '0')
    x, y, w, h = (int(v) for v in re.search(r'\((-?\d+), (-?\d+), (\d+), (\d+)\)', out).groups())
    return x, y, x + w, y + h


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]), min(a[3], b[3]) - max(a[1], b[1])


def check(language, tree, frame, wrong):
    """What is wrong with the tree of the window in `language`, whose client area is `frame` on
    the screen, added to `wrong`."""
    tag = language['tag']
    japanese = names(harness.DESIGN['languages'][0]['texts'])
    wanted = names(language['texts'])
    found = {}
    for node in tree:
        role = node.role()
        if role in CONTROLS or role == IMAGE:
            found.setdefault(node.name(), []).append((node, role))
    for control, name in wanted.items():
        if name not in found:
            wrong.append('%s: no control named %r (%s)' % (tag, name, control))
        if japanese[control] != name and japanese[control] in found and \
                japanese[control] not in wanted.values():
            wrong.append('%s: %s still named %r' % (tag, control, japanese[control]))
    boxes = [(name, role, extents(node)) for name, nodes in found.items() for node, role in nodes
             if role in CONTROLS]
    for name, _, box in boxes:
        if box[0] < frame[0] or box[1] < frame[1] or box[2] > frame[2] or box[3] > frame[3]:
            wrong.append('%s: %r %s beyond the window %s' % (tag, name, box, frame))
    for i, (a, ra, boxa) in enumerate(boxes):
        for b, rb, boxb in boxes[i + 1:]:
            across, down = overlap(boxa, boxb)
            if across > 0 and down > 0 and not (ra == rb == RADIO and min(across, down) <= 2):
                wrong.append('%s: %r %s and %r %s overlap' % (tag, a, boxa, b, boxb))


def main():
    args = harness.parse_args(__doc__)
    missing = missing_tools()
    if missing:
        raise AssertionError('missing tools: %s' % ', '.join(missing))
    wrong = []
    for language in harness.DESIGN['languages']:
        artifacts = harness.artifact_dir(args, language['tag'])
        runtime = tempfile.mkdtemp(prefix='velmora-languages-')
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        daemon, address = harness.start_bus(runtime, env)
        try:
            session_env = {'DBUS_SESSION_BUS_ADDRESS': address, 'XDG_RUNTIME_DIR': runtime,
                           'QT_ACCESSIBILITY': '1', 'QT_LINUX_ACCESSIBILITY_ALWAYS_ON': '1'}
            with harness.Session(args.program, artifacts, args.screen, args.scale,
                                 env=session_env, args=['--lang', language['tag']]) as session:
                tree = program_tree(accessibility_bus(address),
                                    lambda nodes: any(n.role() == PUSH_BUTTON for n in nodes))
                session.save(session.screenshot(), language['tag'])
                (x, y), (w, h) = session.origin, session.size
                check(language, tree, (x, y, x + w, y + h), wrong)
        finally:
            harness._stop(daemon)
            shutil.rmtree(runtime, ignore_errors=True)
    if wrong:
        raise AssertionError('\n'.join(wrong))
    print('AT-SPI: %d languages named and placed as their catalogues say'
          % len(harness.DESIGN['languages']))


if __name__ == '__main__':
    harness.run(main)
