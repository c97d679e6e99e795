#!/usr/bin/env python3
"""Runs a command on a D-Bus session bus of its own, as dbus-run-session does, whose socket lies in
a folder of its own that is removed after it: the tests leave no socket behind. The folder of an
earlier run that was killed before it could remove its own goes too, once that run's process is
gone. Also a module: bus_config() writes the bus's configuration for a folder."""

import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PREFIX = 'velmora-bus-'


def bus_config(folder):
    """The configuration of a session bus that listens in `folder`, written there; its path."""
    with open(os.path.join(HERE, 'session-bus.conf.in'), encoding='utf-8') as template:
        text = template.read().replace('@DIR@', folder)
    path = os.path.join(folder, 'bus.conf')
    with open(path, 'w', encoding='utf-8') as config:
        config.write(text)
    return path


def sweep():
    """Remove the folders of earlier runs whose process has ended."""
    for old in glob.glob(os.path.join(tempfile.gettempdir(), PREFIX + '*')):
        try:
            pid = int(os.path.basename(old)[len(PREFIX):].split('-')[0])
            os.kill(pid, 0)
        except ValueError:
            continue
        except ProcessLookupError:
            shutil.rmtree(old, ignore_errors=True)
        except PermissionError:
            continue


def main(command):
    sweep()
    folder = tempfile.mkdtemp(prefix='%s%d-' % (PREFIX, os.getpid()))
    try:
        env = {k: v for k, v in os.environ.items() if k != 'AT_SPI_BUS_ADDRESS'}
        child = subprocess.Popen(['dbus-run-session', '--config-file=' + bus_config(folder), '--']
                                 + command, env=env)
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, lambda number, _: child.send_signal(number))
        code = child.wait()
        return 128 - code if code < 0 else code
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
