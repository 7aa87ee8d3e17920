#!/usr/bin/python3
"""The board as a screen reader reads it: through AT-SPI, from outside the program.

Starts a private session bus (which starts the accessibility bus on demand),
then the real program on the X display it is given (run under xvfb-run), with
a home and settings of its own and a puzzle file to open. It then reads the
81 cells by their names, sends keys as an assistive technology does, and
follows what the program tells the bus: the focused cell, and the status
texts it announces.

usage: read_board.py PROGRAM
Exit 0: passed; 1: failed; 77: skipped, the accessibility bus cannot be started here.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Row by row, '.' for an empty cell: cell (4, 4) may take only 9.
GIVENS = ("....4...."
          "....5...."
          "....6...."
          "...7....."
          "123......"
          ".....8..."
          "........."
          "........."
          ".........")
# One digit of the player's own, not a given.
PLAYER = {(8, 8): "3"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def skip(message):
    print("SKIP: " + message, flush=True)
    sys.exit(SKIP)


def write_puzzle(path):
    lines = ["MvSudoku"]
    for col in range(9):
        for row in range(9):
            given = GIVENS[row * 9 + col]
            if given != ".":
                lines.append(given + "V")
            else:
                lines.append(PLAYER.get((col, row), "0") + "F")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def expected_name(col, row):
    given = GIVENS[row * 9 + col]
    place = "Linha %d, Coluna %d: " % (row + 1, col + 1)
    if given != ".":
        return place + given + ", dado"
    if (col, row) in PLAYER:
        return place + PLAYER[(col, row)]
    return place + "vazio"


def start_session_bus(folder):
    daemon = shutil.which("dbus-daemon")
    if not daemon:
        skip("no dbus-daemon: the accessibility bus needs a session bus")
    launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                 "/usr/lib/at-spi2-core/at-spi-bus-launcher") if os.path.exists(p)), None)
    if not launcher:
        skip("no at-spi-bus-launcher (Debian package at-spi2-core)")
    bus = subprocess.Popen([daemon, "--session", "--nofork", "--print-address=1",
                            "--address=unix:dir=" + folder],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        skip("the session bus did not start")
    return bus, address


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    if not os.environ.get("DISPLAY"):
        skip("no X display: run under xvfb-run")

    work = tempfile.mkdtemp(prefix="malvor-atspi-")
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime"), ("TMPDIR", "tmp")):
        env[name] = os.path.join(work, sub)
        os.makedirs(env[name], mode=0o700)
    bus, address = start_session_bus(env["XDG_RUNTIME_DIR"])
    # Our own reading of the bus goes through the same session, and so does the program.
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ.update({k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME")})
    env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1", "LC_ALL": "C.UTF-8"})
    env.pop("QT_QPA_PLATFORMTHEME", None)

    app = None
    try:
        try:
            import pyatspi
            from gi.repository import GLib
        except ImportError as error:
            check(False, "pyatspi is missing (Debian package python3-pyatspi): %s" % error)
            return 1
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            desktop.childCount
        except Exception as error:  # the bus or its registry did not come up
            skip("the accessibility bus cannot be started: %s" % error)

        puzzle = os.path.join(work, "jogo.sku")
        write_puzzle(puzzle)
        app = subprocess.Popen([program, puzzle], env=env, cwd=work)
        return read(pyatspi, GLib, desktop, app)
    finally:
        if app and app.poll() is None:
            app.terminate()
            try:
                app.wait(10)
            except subprocess.TimeoutExpired:
                app.kill()
        bus.terminate()
        bus.wait()
        shutil.rmtree(work, ignore_errors=True)


def pump(GLib, seconds, until=lambda: False):
    """Lets AT-SPI deliver its events for up to `seconds`, or until `until()` holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def find(pyatspi, node, role, name=None, depth=0):
    if node is None or depth > 12:
        return None
    try:
        if node.getRole() == role and (name is None or node.name == name):
            return node
        if node.getRole() == pyatspi.ROLE_TABLE:
            return None  # cells are no place to look for anything else
        for i in range(node.childCount):
            found = find(pyatspi, node.getChildAtIndex(i), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def read(pyatspi, GLib, desktop, app):
    # The program on the bus, by the name it gives itself.
    found = {}

    def program():
        for i in range(desktop.childCount):
            child = desktop.getChildAtIndex(i)
            if child is not None and child.name == "Malvor Sudoku":
                found["app"] = child
                return True
        return False

    if not check(pump(GLib, 30, program), "the program never showed on the accessibility bus"):
        return 1
    table = None
    deadline = time.monotonic() + 20
    while table is None and time.monotonic() < deadline:
        table = find(pyatspi, found["app"], pyatspi.ROLE_TABLE, "Tabuleiro")
        if table is None:
            pump(GLib, 0.2)
    if not check(table is not None, "no table named Tabuleiro"):
        return 1

    # The 81 cells, by their names, through the table interface and as children.
    cells = table.queryTable()
    check(cells.nRows == 9 and cells.nColumns == 9,
          "the table has %d rows and %d columns" % (cells.nRows, cells.nColumns))
    check(table.childCount == 81, "the table has %d children" % table.childCount)
    for row in range(9):
        for col in range(9):
            cell = cells.getAccessibleAt(row, col)
            name = cell.name if cell is not None else None
            check(name == expected_name(col, row),
                  "cell (%d, %d) reads %r, not %r" % (col, row, name, expected_name(col, row)))
            check(cell is not None and cell.getRole() == pyatspi.ROLE_TABLE_CELL,
                  "cell (%d, %d) is no table cell" % (col, row))
            child = table.getChildAtIndex(row * 9 + col)
            check(child is not None and child.name == expected_name(col, row),
                  "child %d of the table is not cell (%d, %d)" % (row * 9 + col, col, row))

    # What the program tells the bus from here on.
    heard = []

    def listen(event):
        try:
            heard.append((event.type, event.detail1, event.source.getRole(), event.source.name))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused",
                                           "object:state-changed:showing",
                                           "object:property-change:accessible-name")

    def press(keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)

    def focused_cell():
        names = []
        for i in range(81):
            child = table.getChildAtIndex(i)
            if child is not None and child.getState().contains(pyatspi.STATE_FOCUSED):
                names.append(child.name)
        return names

    def focus_went_to(name):
        return any(t == "object:state-changed:focused" and d == 1 and role == pyatspi.ROLE_TABLE_CELL
                   and n == name for t, d, role, n in heard)

    # No window manager runs here to give the new window the keyboard, as a
    # desktop does: xdotool gives it.
    xdotool = shutil.which("xdotool")
    if not check(xdotool is not None, "xdotool is missing (Debian package xdotool)"):
        return 1
    windows = subprocess.run([xdotool, "search", "--sync", "--onlyvisible", "--pid", str(app.pid)],
                             capture_output=True, text=True, timeout=30).stdout.split()
    if not check(windows, "the program's window is not on the display"):
        return 1
    subprocess.run([xdotool, "windowfocus", "--sync", windows[0]], timeout=30)

    # The board has the keys from the start; the cursor at the top-left cell.
    pump(GLib, 2, lambda: focused_cell() != [])
    check(focused_cell() == [expected_name(0, 0)],
          "at start the focused cell is %r, not the top-left one" % focused_cell())
    Right, Down, Up, Home, End, F6 = 0xff53, 0xff54, 0xff52, 0xff50, 0xff57, 0xffc3
    steps = [(Right, 1, 0), (Right, 2, 0), (Down, 2, 1), (End, 8, 1), (Down, 8, 2),
             (Home, 0, 2), (Up, 0, 1)]
    for keysym, col, row in steps:
        del heard[:]
        press(keysym)
        name = expected_name(col, row)
        check(pump(GLib, 10, lambda: focus_went_to(name)),
              "after key 0x%x the focus did not go to %r; heard %r" % (keysym, name, heard))
        check(focused_cell() == [name], "focused cells %r, not [%r]" % (focused_cell(), name))

    # A hint: the cell it fills takes the focus, and the status text is announced.
    del heard[:]
    press(F6)
    hint = "C: 5 - L: 5 -> 9 (\u00fanico candidato)"
    check(pump(GLib, 10, lambda: focus_went_to("Linha 5, Coluna 5: 9")),
          "the hint's cell did not take the focus; heard %r" % heard)
    check(pump(GLib, 10, lambda: any(t == "object:state-changed:showing" and d == 1
                                     and role == pyatspi.ROLE_NOTIFICATION and n == hint
                                     for t, d, role, n in heard)),
          "the hint was not announced; heard %r" % heard)

    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:focused",
                                             "object:state-changed:showing",
                                             "object:property-change:accessible-name")
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("the board reads as 81 named cells; the focus follows the keys; the hint is announced")
    return 0


if __name__ == "__main__":
    sys.exit(main())
