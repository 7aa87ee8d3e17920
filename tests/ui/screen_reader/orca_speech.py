#!/usr/bin/python3
"""What the screen reader Orca speaks while the board is played with the keyboard.

Runs the real Orca, with its default settings, speaking through
speech-dispatcher and espeak-ng into a silent sound device, and the real
program on the X display it is given (run under xvfb-run), both on a private
session bus with their own home. Keys go in as a keyboard gives them; what
Orca speaks is read from its debug log (orca --debug-file), which goes
through a terminal so that each line arrives as Orca writes it.

Checked: each move of the cursor speaks one cell, the one reached (not the
whole row), and an arrow at the edge the cell it stays on; each change to a cell (a digit, Delete, a note, undo, a digit
refused on a given) speaks the cell's new name; the report window (F9) is
read line by line with the arrows, each line in words. Then: a digit chosen
in the candidates' popup is spoken once; Ctrl+C and Ctrl+V are confirmed;
F8 speaks the time; "Melhores tempos" speaks its first time with the
columns' names, and the message of a level without times.

usage: orca_speech.py PROGRAM
Exit 0: passed; 1: failed; 77: skipped (no Orca, speech-dispatcher or
espeak-ng here, or another Orca of this user runs throughout).
"""

import fcntl
import os
import re
import shutil
import subprocess
import sys
import termios
import threading
import time
import tty

sys.dont_write_bytecode = True  # nothing of ours left in the source tree
from desktop_session import (Checks, give_keyboard, private_folders, program_environment, skip,
                             start_session_bus, stop, write_puzzle)

ORCA = "/usr/bin/orca"
ESPEAK_MODULE = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"
ESPEAK_CONFIG = "/etc/speech-dispatcher/modules/espeak-ng.conf"

# Row by row, '.' for an open cell.
GIVENS = ("....4...."
          "....5...."
          "....6...."
          "...7....."
          "123......"
          ".....8..."
          "........."
          "........."
          ".........")

# Each key as xdotool names it, and the one cell name Orca must speak for it.
CELL_STEPS = [
    ("Right", "Linha 1, Coluna 2: vazio"),
    ("Down", "Linha 2, Coluna 2: vazio"),           # a new row: still one cell
    ("7", "Linha 2, Coluna 2: 7"),
    ("BackSpace", "Linha 2, Coluna 2: vazio"),
    ("ctrl+3", "Linha 2, Coluna 2: vazio, notas 3"),
    ("ctrl+z", "Linha 2, Coluna 2: vazio"),          # the note taken back
    ("Down", "Linha 3, Coluna 2: vazio"),
    ("Up", "Linha 2, Coluna 2: vazio"),
    ("End", "Linha 2, Coluna 9: vazio"),
    ("8", "Linha 2, Coluna 9: 8"),
    ("Delete", "Linha 2, Coluna 9: vazio"),
    ("ctrl+Home", "Linha 1, Coluna 1: vazio"),
    ("Left", "Linha 1, Coluna 1: vazio, borda"),     # the edge: nothing moves
    ("Down", "Linha 2, Coluna 1: vazio"),
    ("Right", "Linha 2, Coluna 2: vazio"),
    ("Right", "Linha 2, Coluna 3: vazio"),
    ("Right", "Linha 2, Coluna 4: vazio"),
    ("Right", "Linha 2, Coluna 5: 5, dado"),
    ("9", "Linha 2, Coluna 5: 5, dado, não se altera"),
]
# The report of a board with every unit open, then back on the board.
WRONG = "Linha %d: errada, Coluna %d: errada, Quadrado %d: errado"
REPORT_STEPS = [
    ("F9", WRONG % (1, 1, 1)),
    ("Down", WRONG % (2, 2, 2)),
    ("Up", WRONG % (1, 1, 1)),
    ("Up", "Linhas, colunas, quadrados"),            # over the blank line
    ("End", WRONG % (9, 9, 9)),
]
STEPS = ([(key, name, "cell") for key, name in CELL_STEPS] +
         [(key, line, "report") for key, line in REPORT_STEPS])
# Back on the board, where the player left it.
BACK = "Linha 2, Coluna 5: 5, dado"
# A best time of the level played (Médio, the default), kept before the start.
BEST_TIMES = "Malvor melhores tempos 1\n2 123 2026-01-02 0\n"
NO_TIMES = "Ainda não há tempos neste nível."

PATTERNS = {
    "cell": re.compile(r"Linha \d, Coluna \d: [^.']*"),
    "report": re.compile(r"Linha \d: \w+, Coluna \d: \w+, Quadrado \d: \w+|"
                         r"Linhas, colunas, quadrados|Verificação de:"),
}
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'")

checks = Checks()
check = checks.check


class DebugLog:
    """Orca's debug log, read through a terminal as Orca writes it, and kept in a file."""

    def __init__(self, copy_path):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        attributes = termios.tcgetattr(self.slave)
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(self.slave, termios.TCSANOW, attributes)
        self.path = os.ttyname(self.slave)
        self.lines = []
        self.lock = threading.Lock()
        self.copy = open(copy_path, "w", encoding="utf-8", errors="replace")
        # Drained at once: a full terminal would stop Orca.
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            if not data:
                break
            pending += data
            *complete, pending = pending.split(b"\n")
            text = [line.decode("utf-8", "replace").rstrip("\r") for line in complete]
            with self.lock:
                self.lines.extend(text)
            self.copy.write("\n".join(text) + "\n")
            self.copy.flush()

    def count(self):
        with self.lock:
            return len(self.lines)

    def spoken(self, start=0):
        """What Orca spoke from line `start` on."""
        with self.lock:
            lines = self.lines[start:]
        return [m.group(1) for m in map(SPOKEN.search, lines) if m]

    def wait_for(self, condition, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def close(self):
        for fd in (self.slave, self.master):
            try:
                os.close(fd)
            except OSError:
                pass
        self.reader.join(5)
        self.copy.close()


def names_in(spoken, kind="cell"):
    """The cell names (or report lines) among Orca's utterances, without the full stop Orca adds."""
    found = []
    for utterance in spoken:
        found.extend(name.rstrip(" .") for name in PATTERNS[kind].findall(utterance))
    return found


def other_orcas():
    result = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True)
    return result.stdout.split()


def speech_settings(env):
    """Speech-dispatcher with espeak-ng, as Debian sets it up, sounding into a silent device."""
    folder = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(folder)
    with open(os.path.join(folder, "speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "alsa"\n'
                'AddModule "espeak-ng" "sd_espeak-ng" "%s"\n'
                'DefaultModule espeak-ng\n'
                'DefaultLanguage "pt"\n' % ESPEAK_CONFIG)
    with open(os.path.join(env["HOME"], ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\n")


def stop_speech_dispatcher(env):
    """The speech-dispatcher that Orca started in our runtime folder, by its pid file."""
    pid_file = os.path.join(env["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid",
                            "speech-dispatcher.pid")
    try:
        with open(pid_file) as f:
            pid = int(f.read().strip())
        os.kill(pid, 15)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            os.kill(pid, 0)
            time.sleep(0.1)
        os.kill(pid, 9)
    except (OSError, ValueError):
        pass


def start_orca(env, log, work):
    """Orca with default settings; None when another Orca of this user keeps it from starting."""
    # One Orca per user: wait for our turn behind any other check of this kind.
    lock = open(os.path.join("/tmp", "malvor-orca-check-%d.lock" % os.getuid()), "w")
    deadline = time.monotonic() + 300
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            break
        except OSError:
            if time.monotonic() > deadline:
                skip("another check with Orca held the machine's Orca for 5 minutes")
            time.sleep(0.5)
    while other_orcas():
        if time.monotonic() > deadline:
            skip("another Orca of this user runs (pid %s)" % " ".join(other_orcas()))
        time.sleep(0.5)
    orca = subprocess.Popen(["/usr/bin/python3", ORCA, "-u", os.path.join(work, "orca-prefs"),
                             "--debug-file", log.path],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ready = log.wait_for(lambda: any("ORCA: Initialized" in line for line in log.lines) or
                         orca.poll() is not None, 120)
    if orca.poll() is not None or not ready:
        stop(orca)
        return None, lock
    return orca, lock


def said(log, start, text):
    return any(text in utterance for utterance in log.spoken(start))


def more_steps(log, app):
    """The popup's digit heard once, copy and paste confirmed, the time, the best times."""
    start = log.count()
    subprocess.run(["xdotool", "key", "Left"], timeout=30)
    check(log.wait_for(lambda: "Linha 2, Coluna 4: vazio" in names_in(log.spoken(start)), 30),
          "Left did not reach Linha 2, Coluna 4; Orca spoke %r" % log.spoken(start))
    subprocess.run(["xdotool", "key", "Menu"], timeout=30)
    time.sleep(2)  # the popup opens and is spoken
    start = log.count()
    subprocess.run(["xdotool", "key", "1"], timeout=30)
    placed = "Linha 2, Coluna 4: 1"
    heard = lambda: names_in(log.spoken(start))
    check(log.wait_for(lambda: placed in heard(), 30),
          "the popup's 1 was not spoken as %r; Orca spoke %r" % (placed, log.spoken(start)))
    time.sleep(2)  # the focus is back on the board: anything it says is in by now
    check(heard().count(placed) == 1,
          "the popup's digit was spoken %d times: %r" % (heard().count(placed), log.spoken(start)))

    # The board copied has a few digits only, so its paste is taken with the warning that says
    # so, in place of the plain confirmation.
    for key, text in (("ctrl+c", "Puzzle copiado."),
                      ("ctrl+v", "O puzzle colado tem mais do que uma solução.")):
        start = log.count()
        subprocess.run(["xdotool", "key", key], timeout=30)
        check(log.wait_for(lambda: said(log, start, text.rstrip(".")), 30),
              "after %s Orca did not say %r; it spoke %r" % (key, text, log.spoken(start)))

    start = log.count()
    subprocess.run(["xdotool", "key", "F8"], timeout=30)
    tempo = re.compile(r"Tempo: \d+:\d\d")
    check(log.wait_for(lambda: any(tempo.search(u) for u in log.spoken(start)), 30),
          "F8 did not say the time; Orca spoke %r" % log.spoken(start))

    # Melhores tempos, from its menu: the first time with its columns, then a level without.
    # The menu, once it is open: here, with no window manager, the window may take
    # itself back just then and close it.
    opened = False
    for attempt in range(3):
        time.sleep(1)
        start = log.count()
        # Alt alone first, then the menu's letter: the menu bar has the keys before the
        # menu opens, and the window is not taken back under the open menu.
        subprocess.run(["xdotool", "key", "alt"], timeout=30)
        time.sleep(1)
        subprocess.run(["xdotool", "key", "p"], timeout=30)
        # Spoken once the menu is open and stays so.
        if log.wait_for(lambda: said(log, start, "Gerar Novo"), 5):
            opened = True
            break
        subprocess.run(["xdotool", "key", "Escape"], timeout=30)
        give_keyboard(app.pid)
    if not opened:
        # Without a window manager the window is activated again as the menu bar takes
        # the keys, and the menu closes: not the program's doing, so no failure.
        print("NOTE: the Puzzle menu would not stay open on this display; "
              "Melhores tempos was not heard through Orca")
        return False
    start = log.count()
    subprocess.run(["xdotool", "key", "m"], timeout=30)
    check(log.wait_for(lambda: said(log, start, "N.º: 1") or said(log, start, "Tempo: 2:03"),
                       30),
          "Melhores tempos did not speak its first time; Orca spoke %r" % log.spoken(start))
    start = log.count()
    subprocess.run(["xdotool", "key", "ctrl+Tab"], timeout=30)
    check(log.wait_for(lambda: said(log, start, NO_TIMES.rstrip(".")), 30),
          "a level without times did not say %r; Orca spoke %r" % (NO_TIMES, log.spoken(start)))
    subprocess.run(["xdotool", "key", "Escape"], timeout=30)
    give_keyboard(app.pid)
    return True


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    if not os.environ.get("DISPLAY"):
        skip("no X display: run under xvfb-run")
    for path, package in ((ORCA, "orca"), ("/usr/bin/speech-dispatcher", "speech-dispatcher"),
                          (ESPEAK_MODULE, "speech-dispatcher-espeak-ng")):
        if not os.path.exists(path):
            skip("%s is missing (Debian package %s)" % (path, package))
    if not shutil.which("xdotool"):
        skip("xdotool is missing (Debian package xdotool)")

    work, env = private_folders("malvor-orca-")
    bus = start_session_bus(env)
    speech_settings(env)
    log = DebugLog(os.path.join(work, "orca-debug.log"))
    orca = app = None
    lock = None
    best_times_heard = False
    try:
        orca, lock = start_orca(env, log, work)
        if orca is None:
            check(False, "Orca did not start; its log:\n" + "\n".join(log.lines[-20:]))
            return 1
        puzzle = os.path.join(work, "jogo.sku")
        write_puzzle(puzzle, GIVENS, {})
        data = os.path.join(env["XDG_DATA_HOME"], "Malvor", "Malvor Sudoku")
        os.makedirs(data, exist_ok=True)
        with open(os.path.join(data, "melhores-tempos.txt"), "w", encoding="ascii") as f:
            f.write(BEST_TIMES)
        # "Com ajuda" on, for the candidates' popup.
        settings = os.path.join(env["XDG_CONFIG_HOME"], "Malvor")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "Malvor Sudoku.conf"), "w", encoding="ascii") as f:
            f.write("[1.0]\nAjuda=1\n")
        start = log.count()
        app = subprocess.Popen([program, puzzle], env=program_environment(env), cwd=work,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not check(give_keyboard(app.pid), "the program's window is not on the display"):
            return 1
        first = "Linha 1, Coluna 1: vazio"
        if not check(log.wait_for(lambda: first in names_in(log.spoken(start)), 60),
                     "Orca never spoke the board's first cell; it spoke %r" % log.spoken(start)):
            return 1

        for key, name, kind in STEPS:
            start = log.count()
            subprocess.run(["xdotool", "key", key], timeout=30)
            heard = lambda: names_in(log.spoken(start), kind)
            check(log.wait_for(lambda: name in heard(), 30),
                  "after %s Orca did not speak %r; it spoke %r" % (key, name, log.spoken(start)))
            # Whatever else Orca said with it has reached the log by now: one
            # utterance is written at once.
            check(heard() == [name], "after %s Orca spoke %r, not just %r" % (key, heard(), name))

        # Escape closes the report; with no window manager here to hand the
        # keyboard back to the main window, xdotool does.
        subprocess.run(["xdotool", "key", "Escape"], timeout=30)
        check(log.wait_for(lambda: any("window:deactivate for [dialog" in line
                                       for line in log.lines[start:]), 30),
              "the report did not close")
        start = log.count()
        give_keyboard(app.pid)
        check(log.wait_for(lambda: BACK in names_in(log.spoken(start)), 30),
              "back on the board Orca did not speak %r; it spoke %r" % (BACK, log.spoken(start)))
        best_times_heard = more_steps(log, app)
    finally:
        stop(app)
        stop(orca)
        stop_speech_dispatcher(env)
        bus.terminate()
        bus.wait()
        log.close()
        if checks.failures:
            print("Orca's debug log: " + os.path.join(work, "orca-debug.log"))
        else:
            shutil.rmtree(work, ignore_errors=True)
        if lock:
            lock.close()
    if checks.failures:
        print("%d checks failed" % len(checks.failures))
        return 1
    print("Orca speaks one cell per move, every change to a cell by its new name, "
          "the report line by line, copy, paste and the time" +
          (", and the best times" if best_times_heard else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
