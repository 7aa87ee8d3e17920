#!/usr/bin/env python3
"""The game's window carries the class its desktop entry names in StartupWMClass.

Desktops on X11 tie a window to its desktop entry by that class: without it the
task bar and the dock show the window's title and a stray icon instead of the
game's name and picture, and pinning the game pins nothing that starts it.

Usage: window_class.py GAME DESKTOP_ENTRY (under an X server). Exits 77 when
there is no display or xprop and xdotool are missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def entry_keys(path):
    keys = {}
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            name, eq, value = line.rstrip("\n").partition("=")
            if eq and name not in keys:
                keys[name] = value
    return keys


def visible_windows(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return found.stdout.split()


def window_class(window):
    said = subprocess.run(["xprop", "-id", window, "WM_CLASS"], capture_output=True,
                          text=True).stdout
    # WM_CLASS(STRING) = "instance", "class"
    return re.findall(r'"([^"]*)"', said)


def main(game, entry):
    if not os.environ.get("DISPLAY"):
        print("skipped: no X display")
        return SKIP
    for tool in ("xprop", "xdotool"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            return SKIP
    wanted = entry_keys(entry).get("StartupWMClass")
    if not wanted:
        print(f"{entry} names no StartupWMClass")
        return 1
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 60
            windows = []
            while not windows and time.monotonic() < deadline:
                if process.poll() is not None:
                    print(f"the game ended with status {process.returncode} before it showed")
                    return 1
                time.sleep(0.2)
                windows = visible_windows(process.pid)
            if not windows:
                print("the game showed no window within a minute")
                return 1
            classes = [window_class(window) for window in windows]
            if all(len(names) == 2 and names[1] == wanted for names in classes):
                print(f"every window of the game has the class {wanted!r}")
                return 0
            print(f"the desktop entry names the class {wanted!r}; the game's windows have "
                  f"{classes}")
            return 1
        finally:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
