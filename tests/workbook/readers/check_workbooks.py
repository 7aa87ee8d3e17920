"""Opens the export's workbooks with an independent reader and checks them.

    check_workbooks.py olefile|xlrd|ssconvert FOLDER COUNT...

FOLDER holds lote_COUNT.xls and lote_COUNT.json (what the workbook must show).
Run with Debian's /usr/bin/python3, whose python3-olefile and python3-xlrd
are the readers meant here.
"""

import csv
import json
import os
import struct
import subprocess
import sys
import tempfile

SHEETS = ["Malvor", "Puzzle", "Solução"]
TWO_CM_IN_INCHES = 200 / 254
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        if len(failures) > 40:
            report_and_exit()


def report_and_exit():
    for f in failures[:40]:
        print("FAIL:", f)
    if len(failures) > 40:
        print("... and more")
    sys.exit(1 if failures else 0)


def board_cells(expected):
    """(sheet row, sheet column, digit, given) of every board cell."""
    for n, puzzle in enumerate(expected["puzzles"]):
        for row in range(9):
            for col in range(9):
                yield (10 * n + row, col + 1, puzzle["digits"][row][col],
                       puzzle["givens"][row][col])


def sheet_records(stream):
    """The records of each worksheet substream, by sheet, as (id, body)."""
    sheets = []
    pos = 0
    current = None
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        body = stream[pos + 4:pos + 4 + length]
        pos += 4 + length
        if rid == 0x0809:
            kind = struct.unpack_from("<H", body, 2)[0]
            current = [] if kind == 0x0010 else None
            if current is not None:
                sheets.append(current)
        elif current is not None:
            current.append((rid, body))
    return sheets


def check_olefile(path, expected):
    import olefile
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    try:
        check(ole.listdir(streams=True, storages=True) == [["Workbook"]],
              f"{path}: streams {ole.listdir(streams=True, storages=True)}")
        stream = ole.openstream("Workbook").read()
    finally:
        ole.close()
    sheets = sheet_records(stream)
    check(len(sheets) == 3, f"{path}: {len(sheets)} worksheets")
    margins = {0x26: "left", 0x27: "right", 0x28: "top", 0x29: "bottom"}
    for index, records in enumerate(sheets):
        found = {}
        scaling = None
        for rid, body in records:
            if rid in margins:
                found[margins[rid]] = struct.unpack("<d", body)[0]
            elif rid == 0x00A1:
                scaling = struct.unpack_from("<H", body, 2)[0]
        ids = [rid for rid, _ in records]
        # The sheet's size stands before its first row and cell.
        dim = ids.index(0x0200) if 0x0200 in ids else len(ids)
        first_cell = min([ids.index(i) for i in (0x0208, 0x00FD, 0x027E, 0x00BD, 0x0203)
                          if i in ids] or [len(ids)])
        check(dim < first_cell, f"{path}: sheet {index} DIMENSIONS after the cells")
        if index == 0:
            check(found == {}, f"{path}: title sheet margins {found}")
            check(scaling == 100, f"{path}: title sheet scaling {scaling}")
        else:
            check(found == {s: TWO_CM_IN_INCHES for s in margins.values()},
                  f"{path}: sheet {index} margins {found}")
            check(scaling == 140, f"{path}: sheet {index} scaling {scaling}")


def check_xlrd(path, expected):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    check(book.sheet_names() == SHEETS, f"{path}: sheets {book.sheet_names()}")
    count = expected["count"]
    title = book.sheet_by_name("Malvor")
    check((title.nrows, title.ncols) == (8, 2), f"{path}: title size {title.nrows}x{title.ncols}")
    for row, text in zip((3, 5, 7), expected["title"]):
        check(title.cell_value(row, 1) == text,
              f"{path}: title row {row}: {title.cell_value(row, 1)!r}")

    def font_of(sheet, row, col):
        xf = book.xf_list[sheet.cell_xf_index(row, col)]
        return xf, book.font_list[xf.font_index]

    _, big = font_of(title, 3, 1)
    check((big.name, big.height, big.weight, big.colour_index) == ("Arial", 600, 700, 12),
          f"{path}: title font {big.name} {big.height} {big.weight} {big.colour_index}")
    _, site = font_of(title, 7, 1)
    check((site.name, site.height, site.weight, site.colour_index) ==
          ("Courier New", 280, 700, 8), f"{path}: site font {site.name} {site.colour_index}")

    puzzle = book.sheet_by_name("Puzzle")
    solution = book.sheet_by_name("Solução")
    for sheet in (puzzle, solution):
        name = sheet.name
        check((sheet.nrows, sheet.ncols) == (10 * count, 10),
              f"{path}: {name} size {sheet.nrows}x{sheet.ncols}")
        if (sheet.nrows, sheet.ncols) != (10 * count, 10):
            continue
        for col in range(11):
            info = sheet.colinfo_map.get(col)
            check(info is not None and info.width == 1280, f"{path}: {name} column {col} width")
        for row in range(10 * count + 1):
            info = sheet.rowinfo_map.get(row)
            check(info is not None and info.height == 512, f"{path}: {name} row {row} height")
        for n, p in enumerate(expected["puzzles"]):
            check(sheet.cell_value(10 * n + 9, 1) == p["caption"],
                  f"{path}: {name} caption {n + 1}: {sheet.cell_value(10 * n + 9, 1)!r}")
            xf, font = font_of(sheet, 10 * n + 9, 1)
            check((font.name, font.height, font.weight, font.colour_index) ==
                  ("Arial", 160, 400, 12), f"{path}: {name} caption font")
        for row, col, digit, given in board_cells(expected):
            where = f"{path}: {name} ({row},{col})"
            value = sheet.cell_value(row, col)
            shows = sheet is solution or given
            check(value == (float(digit) if shows else ""), f"{where}: {value!r}")
            xf, font = font_of(sheet, row, col)
            # The sheet "Puzzle" shows every board cell in the blue font.
            colour = 12 if given or sheet is puzzle else 8
            check((font.name, font.height, font.weight, font.colour_index) ==
                  ("Courier New", 280, 700, colour),
                  f"{where}: font {font.name} {font.height} {font.weight} {font.colour_index}")
            band = ((col - 1) // 3 + (row % 10) // 3) % 2 == 0
            check(xf.background.fill_pattern == 1 and
                  xf.background.pattern_colour_index == (44 if band else 43),
                  f"{where}: fill {xf.background.pattern_colour_index}")
            b = xf.border
            check((b.left_line_style, b.right_line_style, b.top_line_style,
                   b.bottom_line_style) == (1, 1, 1, 1), f"{where}: line styles")
            check((b.left_colour_index, b.right_colour_index, b.top_colour_index,
                   b.bottom_colour_index) == (23, 23, 23, 23), f"{where}: line colours")
            check((xf.alignment.hor_align, xf.alignment.vert_align) == (2, 1),
                  f"{where}: alignment")


def check_ssconvert(path, expected):
    with tempfile.TemporaryDirectory() as out:
        target = os.path.join(out, "sheet_%n.csv")
        run = subprocess.run(["ssconvert", "-S", path, target], capture_output=True)
        check(run.returncode == 0, f"{path}: ssconvert exit {run.returncode}")
        check(run.stderr == b"", f"{path}: ssconvert stderr {run.stderr[:300]!r}")

        def rows(index):
            name = os.path.join(out, f"sheet_{index}.csv")
            if not os.path.exists(name):
                check(False, f"{path}: no CSV for sheet {index}")
                return []
            with open(name, newline="", encoding="utf-8") as f:
                return list(csv.reader(f))

        # The CSV holds the sheet's used range: it starts at the first used
        # row and column (row 3, column B on the title sheet; row 0, column B
        # on the puzzle sheets).
        def cell(table, row, col, origin):
            row -= origin[0]
            col -= origin[1]
            return table[row][col] if 0 <= row < len(table) and 0 <= col < len(table[row]) else ""

        title = rows(0)
        for row, text in zip((3, 5, 7), expected["title"]):
            # CSV keeps the leading space of the web address.
            check(cell(title, row, 1, (3, 1)) == text,
                  f"{path}: title row {row}: {cell(title, row, 1, (3, 1))!r}")
        count = expected["count"]
        for index in (1, 2):
            table = rows(index)
            check(len(table) == 10 * count, f"{path}: sheet {index} has {len(table)} rows")
            for n, p in enumerate(expected["puzzles"]):
                check(cell(table, 10 * n + 9, 1, (0, 1)) == p["caption"],
                      f"{path}: sheet {index} caption {n + 1}")
            for row, col, digit, given in board_cells(expected):
                want = str(digit) if index == 2 or given else ""
                got = cell(table, row, col, (0, 1))
                check(got == want, f"{path}: sheet {index} ({row},{col}): {got!r}")


def main():
    reader, folder, counts = sys.argv[1], sys.argv[2], sys.argv[3:]
    checker = {"olefile": check_olefile, "xlrd": check_xlrd, "ssconvert": check_ssconvert}[reader]
    for count in counts:
        path = os.path.join(folder, f"lote_{count}.xls")
        with open(os.path.join(folder, f"lote_{count}.json"), encoding="utf-8") as f:
            expected = json.load(f)
        checker(path, expected)
    report_and_exit()


if __name__ == "__main__":
    main()
