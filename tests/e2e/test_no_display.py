"""No usable X display: one line in Japanese and English that names it, and exit status 1; in
another language chosen by --lang or kept, that language and English. The X server going away
under the running program: one such line too, and exit status 1.

Other platforms, and a display named by -display alone, must still start the program.
"""

import os
import re
import socket
import subprocess
import tempfile
import time

import harness

RUN_TIMEOUT = 20
ALIVE_FOR = 1.5   # seconds that a program with no window to wait for must keep running
# What the program's environment must not carry, or Qt might not choose the X platform.
PLATFORM_VARIABLES = ('DISPLAY', 'QT_QPA_PLATFORM', 'WAYLAND_DISPLAY', 'XDG_SESSION_TYPE')
JAPANESE = re.compile('[\u3040-\u30ff\u4e00-\u9fff]')


def _listens(family, address):
    conn = socket.socket(family, socket.SOCK_STREAM)
    conn.settimeout(1)
    try:
        conn.connect(address)
        return True
    except OSError:
        return False
    finally:
        conn.close()


def unused_display():
    """A display number that no X server has: no socket file, lock, abstract socket or port."""
    for number in range(1000, 1100):
        path = '/tmp/.X11-unix/X%d' % number
        if os.path.exists(path) or os.path.exists('/tmp/.X%d-lock' % number):
            continue
        if _listens(socket.AF_UNIX, '\0' + path):
            continue
        if any(_listens(family, (host, 6000 + number))
               for family, host in ((socket.AF_INET, '127.0.0.1'), (socket.AF_INET6, '::1'))):
            continue
        return number
    raise AssertionError('every display number from 1000 to 1099 is in use')


def base_env():
    """The environment without a display or platform: Qt would choose xcb and find nothing."""
    dropped = PLATFORM_VARIABLES + harness.SCALE_VARIABLES
    return {k: v for k, v in os.environ.items() if k not in dropped}


def refusal_cases(unused, good):
    """(label, environment added, arguments, how the one line names the display)."""
    named = '":%d"' % unused
    return [
        ('DISPLAY unset', {}, [], 'DISPLAY is not set'),
        ('DISPLAY empty', {'DISPLAY': ''}, [], '""'),
        ('DISPLAY unused', {'DISPLAY': ':%d' % unused}, [], named),
        ('DISPLAY unused, screen given', {'DISPLAY': ':%d.0' % unused}, [], '":%d.0"' % unused),
        ('QT_QPA_PLATFORM=xcb', {'DISPLAY': ':%d' % unused, 'QT_QPA_PLATFORM': 'xcb'}, [], named),
        ('QT_QPA_PLATFORM=XCB', {'DISPLAY': ':%d' % unused, 'QT_QPA_PLATFORM': 'XCB'}, [], named),
        ('-platform xcb over offscreen', {'DISPLAY': ':%d' % unused, 'QT_QPA_PLATFORM': 'offscreen'},
         ['-platform', 'xcb'], named),
        ('-display unused', {}, ['-display', ':%d' % unused], named),
        # Qt opens the display of -display, not DISPLAY's, so the check must try that one too.
        ('--display unused over a good DISPLAY', {'DISPLAY': good}, ['--display', ':%d' % unused],
         named),
        ('control characters', {'DISPLAY': ':%d\nAborted' % unused}, [], '":%d?Aborted"' % unused),
        # A server that is there, but without the screen asked for.
        ('DISPLAY names a missing screen', {'DISPLAY': good + '.1'}, [], '"%s.1"' % good),
        ('-display names a missing screen', {}, ['-display', good + '.3'], '"%s.3"' % good),
    ]


def check_refusal(program, label, env, argv, naming):
    done = subprocess.run([program] + argv, env=dict(base_env(), **env), capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
    err = done.stderr.decode('utf-8', errors='replace')
    lines = err.splitlines()
    assert done.returncode == 1, '%s: exit status %s, expected 1; stderr:\n%s' % (
        label, done.returncode, err)
    assert len(lines) == 1, '%s: %d lines on stderr, expected one:\n%s' % (label, len(lines), err)
    line = lines[0]
    assert JAPANESE.search(line) and 'cannot open' in line, (
        '%s: not a Japanese and English line: %r' % (label, line))
    assert naming in line, '%s: the line does not name the display as %s: %r' % (
        label, naming, line)
    assert done.stdout == b'', '%s: printed on stdout: %r' % (label, done.stdout)


def check_starts(args, label, env, argv, display=None):
    """The program gets past the display check: its window shows on X, or it keeps running."""
    folder = harness.artifact_dir(args, re.sub('[^A-Za-z0-9]+', '-', label).strip('-'))
    log_path = os.path.join(folder, 'program.log')
    with open(log_path, 'wb') as log:
        proc = harness._start([args.program] + argv, env=dict(base_env(), **env), stdout=log,
                              stderr=log)
        try:
            if display is not None:
                wait_for_window(label, display)
            else:
                time.sleep(ALIVE_FOR)
            code = proc.poll()
            assert code is None, '%s: ended with status %s; see %s' % (label, code, log_path)
        finally:
            harness._stop(proc)
    with open(log_path, 'rb') as log:
        text = log.read().decode('utf-8', errors='replace')
    assert 'cannot open' not in text, '%s: refused to start: %s' % (label, text)


def wait_for_window(label, display):
    try:
        found = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--name',
                                harness.TITLE_PATTERN], env=dict(os.environ, DISPLAY=display),
                               capture_output=True, stdin=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise AssertionError('%s: no window appeared on %s' % (label, display))
    assert found.returncode == 0, '%s: xdotool failed: %r' % (label, found.stderr)


def check_lost(label, code, log_path, naming):
    """The program ended at once with status 1, its last word a Japanese and English line that says
    why, in place of Qt's English one."""
    with open(log_path, 'rb') as log:
        said = log.read().decode('utf-8', errors='replace').splitlines()
    assert code == 1, '%s: exit status %s, expected 1; it said %r' % (label, code, said)
    assert said and JAPANESE.search(said[-1]) and naming in said[-1], (
        '%s: the last line is not a Japanese and English one: %r' % (label, said))
    assert not [line for line in said if 'die?' in line], '%s: Qt\'s line too: %r' % (label, said)


def check_server_lost(args):
    folder = harness.artifact_dir(args, 'server-lost')
    with harness.Session(args.program, folder) as session:
        session.xvfb.stop()
        code = session.wait_exit()
        session.applog.flush()
        check_lost('X server ended', code, os.path.join(folder, 'program.log'),
                   'connection to the X server was lost')


def main():
    args = harness.parse_args(__doc__)
    check_server_lost(args)
    unused = unused_display()
    folder = harness.artifact_dir(args, 'xvfb')
    with open(os.path.join(folder, 'xvfb.log'), 'ab') as xlog:
        xvfb = harness.Xvfb((1280, 800), xlog)
        try:
            for label, env, argv, naming in refusal_cases(unused, xvfb.display):
                check_refusal(args.program, label, env, argv, naming)
            check_starts(args, '-display without DISPLAY', {}, ['-display', xvfb.display],
                         display=xvfb.display)
        finally:
            xvfb.stop()
    check_starts(args, 'offscreen without DISPLAY', {'QT_QPA_PLATFORM': 'offscreen'}, [])
    check_refusal_in_languages(args.program, unused)


def check_refusal_in_languages(program, unused):
    """The refusal in the language that --lang chooses, or that was kept from the last start,
    then in English; in English alone for English. The choice is kept in a settings folder of the
    test's own."""
    named = '":%d"' % unused
    with tempfile.TemporaryDirectory() as config:
        env = {'DISPLAY': ':%d' % unused, 'XDG_CONFIG_HOME': config}
        cases = [
            ('--lang pt-BR', ['--lang', 'pt-BR'], 'não é possível abrir o display X ' + named),
            ('pt-BR kept', [], 'não é possível abrir o display X ' + named),
            ('--lang=en', ['--lang=en'], None),
        ]
        for label, argv, said in cases:
            done = subprocess.run([program] + argv, env=dict(base_env(), **env), capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=RUN_TIMEOUT)
            lines = done.stderr.decode('utf-8', errors='replace').splitlines()
            english = 'velmora: cannot open X display ' + named
            want = [english] if said is None else ['velmora: %s / cannot open X display %s' % (said, named)]
            assert done.returncode == 1 and lines == want, '%s: status %s, said %r, not %r' % (
                label, done.returncode, lines, want)
            assert not JAPANESE.search(lines[0]), '%s: Japanese in %r' % (label, lines[0])


if __name__ == '__main__':
    harness.run(main)
