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
import time

sys.dont_write_bytecode = True  # nothing of ours left in the source tree
from desktop_session import (Checks, give_keyboard, private_folders, program_environment,
                             skip, start_session_bus, stop, write_puzzle)

# A puzzle with one solution, so that a hint may place a digit: row by row, '.' for an empty
# cell. (4, 4) and (5, 4) may take only the digit their column lacks, 4 and 5.
SOLUTION = ("812753649943682175675491283154237896369845721"
            "287169534521974368438526917796318452")
GIVENS = SOLUTION[:40] + ".." + SOLUTION[42:80] + "."
# One digit of the player's own, not a given, and right.
PLAYER = {(8, 8): SOLUTION[80]}

checks = Checks()
check = checks.check
failures = checks.failures


def expected_name(col, row):
    given = GIVENS[row * 9 + col]
    place = "Linha %d, Coluna %d: " % (row + 1, col + 1)
    if given != ".":
        return place + given + ", dado"
    if (col, row) in PLAYER:
        return place + PLAYER[(col, row)]
    return place + "vazio"


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    if not os.environ.get("DISPLAY"):
        skip("no X display: run under xvfb-run")

    work, env = private_folders("malvor-atspi-")
    bus = start_session_bus(env)
    # Our own reading of the bus goes through the same session, and so does the program.
    env = program_environment(env)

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
        write_puzzle(puzzle, GIVENS, PLAYER)
        app = subprocess.Popen([program, puzzle], env=env, cwd=work)
        return read(pyatspi, GLib, desktop, app)
    finally:
        stop(app)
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
        if "Table" in pyatspi.listInterfaces(node):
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
        table = find(pyatspi, found["app"], pyatspi.ROLE_PANEL, "Tabuleiro")
        if table is None:
            pump(GLib, 0.2)
    if not check(table is not None, "no panel named Tabuleiro"):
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

    if not check(give_keyboard(app.pid), "the program's window is not on the display "
                 "(or xdotool, Debian package xdotool, is missing)"):
        return 1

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
    hint = "C: 5 - L: 5 -> 4 (\u00fanico candidato)"
    check(pump(GLib, 10, lambda: focus_went_to("Linha 5, Coluna 5: 4")),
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
