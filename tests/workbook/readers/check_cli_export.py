"""Runs malvor-sudoku-cli export and opens what it writes with xlrd.

    check_cli_export.py CLI FOLDER

Run with Debian's /usr/bin/python3.
"""

import os
import shutil
import subprocess
import sys

import olefile
import xlrd

LEVELS = {"muito fácil": "MF", "fácil": "F", "médio": "M", "difícil": "D"}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(cli, *args):
    return subprocess.run([cli, "export", *args], capture_output=True, text=True)


def read_sku(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    check(lines[0] == b"MvSudoku", f"{path}: signature {lines[0]!r}")
    cells = {}
    for k, record in enumerate(lines[1:82]):
        col, row = divmod(k, 9)
        cells[(row, col)] = (int(record[:-1]), record[-1:] == b"V")
    return cells


def valid_solution(grid):
    units = [[(r, c) for c in range(9)] for r in range(9)]
    units += [[(r, c) for r in range(9)] for c in range(9)]
    units += [[(3 * br + r, 3 * bc + c) for r in range(3) for c in range(3)]
              for br in range(3) for bc in range(3)]
    return all(sorted(grid[p] for p in unit) == list(range(1, 10)) for unit in units)


def sheet_values(path):
    book = xlrd.open_workbook(path)
    return [[s.row_values(r) for r in range(s.nrows)] for s in book.sheets()]


def check_batch(cli, folder):
    book_path = os.path.join(folder, "lote.xls")
    with open(book_path, "wb") as f:
        f.write(b"old content that must go")
    result = run(cli, "--out", book_path, "--count", "12", "--random", "--seed", "7", "--sku")
    check(result.returncode == 0, f"export failed: {result.returncode} {result.stderr!r}")
    check(result.stdout == f"{book_path}: 12 puzzles\n", f"stdout {result.stdout!r}")
    check(result.stderr == "", f"stderr {result.stderr!r}")
    if result.returncode != 0:
        return

    ole = olefile.OleFileIO(book_path, raise_defects=olefile.DEFECT_INCORRECT)
    check(ole.listdir() == [["Workbook"]], f"streams {ole.listdir()}")
    ole.close()

    book = xlrd.open_workbook(book_path, formatting_info=True)
    check(book.sheet_names() == ["Malvor", "Puzzle", "Solução"], f"{book.sheet_names()}")
    title, puzzle, solution = book.sheets()
    check((title.nrows, title.ncols) == (8, 2), f"title {title.nrows}x{title.ncols}")
    check((puzzle.nrows, puzzle.ncols) == (120, 10), f"puzzle {puzzle.nrows}x{puzzle.ncols}")
    check((solution.nrows, solution.ncols) == (120, 10), f"solution {solution.nrows}")
    skus = sorted(f for f in os.listdir(folder) if f.endswith(".sku"))
    check(len(skus) == 12, f"puzzle files {skus}")
    for n in range(1, 13):
        base = 10 * (n - 1)
        caption = solution.cell_value(base + 9, 1)
        check(caption == puzzle.cell_value(base + 9, 1), f"captions of {n} differ")
        prefix = f"Puzzle {n} ("
        level = caption[len(prefix):-1] if caption.startswith(prefix) else ""
        check(level in LEVELS, f"caption {caption!r}")
        if level not in LEVELS:
            continue
        sku = os.path.join(folder, f"lote_{n:03d}_{LEVELS[level]}.sku")
        check(os.path.exists(sku), f"no {sku}")
        if not os.path.exists(sku):
            continue
        cells = read_sku(sku)
        grid = {}
        for row in range(9):
            for col in range(9):
                digit, given = cells[(row, col)]
                shown = puzzle.cell_value(base + row, col + 1)
                solved = solution.cell_value(base + row, col + 1)
                grid[(row, col)] = int(solved) if solved != "" else 0
                check(shown == (float(digit) if given else ""),
                      f"puzzle {n} ({row},{col}): {shown!r} vs file {digit}{'V' if given else 'F'}")
                check(not given or solved == float(digit), f"puzzle {n} ({row},{col}) solution")
        check(valid_solution(grid), f"puzzle {n}: the solution breaks the rules")

    # The same seed makes the same batch.
    again = os.path.join(folder, "again.xls")
    result = run(cli, "--out", again, "--count", "12", "--random", "--seed", "7")
    check(result.returncode == 0 and sheet_values(again) == sheet_values(book_path),
          "the same seed gave another batch")


def check_errors(cli, folder):
    book_path = os.path.join(folder, "bad.xls")
    cases = [
        ([], 2),
        (["--count", "5"], 2),
        (["--out", book_path, "--count", "0"], 2),
        (["--out", book_path, "--count", "101"], 2),
        (["--out", book_path, "--level", "4"], 2),
        (["--out", book_path, "--level", "1", "--random"], 2),
        (["--out", book_path, "--seed"], 2),
        (["--out", book_path, "--colour", "blue"], 2),
        (["--out", os.path.join(folder, "missing", "x.xls"), "--count", "1"], 1),
        (["--out", os.path.join(folder, "missing", "x.xls"), "--count", "1", "--sku"], 1),
    ]
    for args, status in cases:
        result = run(cli, *args)
        check(result.returncode == status, f"{args}: exit {result.returncode}, wanted {status}")
        check(result.stdout == "", f"{args}: stdout {result.stdout!r}")
        lines = result.stderr.splitlines()
        check(len(lines) == 1 and lines[0].startswith("malvor-sudoku-cli export: "),
              f"{args}: stderr {result.stderr!r}")
    check(not os.path.exists(book_path), "a refused export left a file")
    check(not os.path.exists(os.path.join(folder, "missing")), "a folder was made")


def main():
    cli, folder = sys.argv[1], sys.argv[2]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    check_batch(cli, folder)
    check_errors(cli, folder)
    for f in failures[:40]:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
