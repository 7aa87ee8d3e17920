"""A private desktop session for the screen reader checks: folders, a session
bus (which starts the accessibility bus on demand), the puzzle file the
program opens, and the keyboard given to its window.
"""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def skip(message):
    print("SKIP: " + message, flush=True)
    sys.exit(SKIP)


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, condition, message):
        if not condition:
            self.failures.append(message)
            print("FAIL: " + message, flush=True)
        return condition


def private_folders(prefix):
    """A folder of our own and an environment whose home, settings and runtime lie in it."""
    work = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime"), ("TMPDIR", "tmp")):
        env[name] = os.path.join(work, sub)
        os.makedirs(env[name], mode=0o700)
    return work, env


def start_session_bus(env):
    """A session bus in the runtime folder; env and our own process then use it."""
    daemon = shutil.which("dbus-daemon")
    if not daemon:
        skip("no dbus-daemon: the accessibility bus needs a session bus")
    launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                 "/usr/lib/at-spi2-core/at-spi-bus-launcher") if os.path.exists(p)), None)
    if not launcher:
        skip("no at-spi-bus-launcher (Debian package at-spi2-core)")
    bus = subprocess.Popen([daemon, "--session", "--nofork", "--print-address=1",
                            "--address=unix:dir=" + env["XDG_RUNTIME_DIR"]],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        skip("the session bus did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ.update({k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME")})
    return bus


def program_environment(env):
    """The program on the X display with Qt's accessibility bridge on."""
    env = dict(env)
    env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1", "LC_ALL": "C.UTF-8"})
    env.pop("QT_QPA_PLATFORMTHEME", None)
    return env


def write_puzzle(path, givens, player):
    """givens: 81 characters row by row, '.' for an open cell; player: {(col, row): digit}."""
    lines = ["MvSudoku"]
    for col in range(9):
        for row in range(9):
            given = givens[row * 9 + col]
            if given != ".":
                lines.append(given + "V")
            else:
                lines.append(player.get((col, row), "0") + "F")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def give_keyboard(pid):
    """No window manager runs here to give a new window the keyboard, as a
    desktop does: xdotool gives it. False when the window never showed."""
    xdotool = shutil.which("xdotool")
    if not xdotool:
        return False
    windows = subprocess.run([xdotool, "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                             capture_output=True, text=True, timeout=60).stdout.split()
    if not windows:
        return False
    subprocess.run([xdotool, "windowfocus", "--sync", windows[0]], timeout=60)
    return True


def stop(process, seconds=10):
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
