"""Times a peer writer, Debian's python3-xlwt, on the export's workbook.

    /usr/bin/python3 bench/workbook/peer_xlwt.py [PUZZLES] [RUNS]

Builds the same workbook as the workbook benchmarks (three sheets, the sample
puzzle relabelled per puzzle, fonts, borders, fills, alignments, captions,
column widths, row heights, margins and scaling) and prints the best time of
filling, of writing, and of both, in milliseconds.
"""

import os
import sys
import tempfile
import time

import xlwt

SOLUTION = ("534678912672195348198342567859761423426853791"
            "713924856961537284287419635345286179")
GIVENS = ("53..7....6..195....98....6.8...6...34..8.3..17...2...6"
          ".6....28....419..5....8..79")
LEVELS = ["muito fácil", "fácil", "médio", "difícil"]
NOTICE = "© 2026 Malvor Software"
SITE = " https://www.malvor.example"


def puzzles(count):
    for n in range(count):
        digits = [1 + (int(d) - 1 + n) % 9 for d in SOLUTION]
        givens = [g != "." for g in GIVENS]
        yield digits, givens, n % 4


def font(name, points, colour, bold):
    f = xlwt.Font()
    f.name = name
    f.height = points * 20
    f.colour_index = colour
    f.bold = bold
    return f


def board_style(colour, fill):
    s = xlwt.XFStyle()
    s.font = font("Courier New", 14, colour, True)
    b = xlwt.Borders()
    b.left = b.right = b.top = b.bottom = xlwt.Borders.THIN
    b.left_colour = b.right_colour = b.top_colour = b.bottom_colour = 23
    s.borders = b
    p = xlwt.Pattern()
    p.pattern = xlwt.Pattern.SOLID_PATTERN
    p.pattern_fore_colour = fill
    p.pattern_back_colour = 9
    s.pattern = p
    a = xlwt.Alignment()
    a.horz = xlwt.Alignment.HORZ_CENTER
    a.vert = xlwt.Alignment.VERT_CENTER
    s.alignment = a
    return s


def fill_workbook(count):
    board = {(c, f): board_style(c, f) for c in (12, 8) for f in (44, 43)}
    caption = xlwt.XFStyle()
    caption.font = font("Arial", 8, 12, False)
    a = xlwt.Alignment()
    a.horz = xlwt.Alignment.HORZ_LEFT
    a.vert = xlwt.Alignment.VERT_TOP
    caption.alignment = a
    title = xlwt.XFStyle()
    title.font = font("Arial", 30, 12, True)
    black = xlwt.XFStyle()
    black.font = font("Courier New", 14, 8, True)

    book = xlwt.Workbook(encoding="utf-8")
    front = book.add_sheet("Malvor")
    front.show_grid = False
    sheets = [book.add_sheet("Puzzle"), book.add_sheet("Solução")]
    for sheet in [front] + sheets:
        sheet.header_str = b"Malvor Sudoku"
        # This xlwt takes only ASCII in page footers: the notice's sign spelt out.
        sheet.footer_str = NOTICE.replace("©", "(c)").encode("ascii")
        sheet.paper_size_code = 9
        sheet.portrait = True
        sheet.print_centered_horz = True
    for sheet in sheets:
        sheet.left_margin = sheet.right_margin = 200 / 254
        sheet.top_margin = sheet.bottom_margin = 200 / 254
        sheet.print_scaling = 140

    puzzle, solution = sheets
    for n, (digits, givens, level) in enumerate(puzzles(count)):
        base = 10 * n
        for i in range(9):
            for j in range(9):
                k = 9 * j + i
                v = digits[k]
                fill = 44 if (i // 3 + j // 3) % 2 == 0 else 43
                puzzle.write(base + j, i + 1, v if givens[k] else "", board[(12, fill)])
                solution.write(base + j, i + 1, v, board[(12 if givens[k] else 8, fill)])
        text = f"Puzzle {n + 1} ({LEVELS[level]})"
        puzzle.write(base + 9, 1, text, caption)
        solution.write(base + 9, 1, text, caption)
    for sheet in sheets:
        for c in range(11):
            sheet.col(c).width = 1280
        for r in range(10 * count + 1):
            sheet.row(r).height_mismatch = True
            sheet.row(r).height = 512
    front.write(3, 1, "Malvor SuDoKu", title)
    front.write(5, 1, NOTICE, title)
    front.write(7, 1, SITE, black)
    return book


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    fill_best = write_best = both_best = float("inf")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "lote.xls")
        for _ in range(runs):
            t0 = time.perf_counter()
            book = fill_workbook(count)
            t1 = time.perf_counter()
            book.save(path)
            t2 = time.perf_counter()
            fill_best = min(fill_best, t1 - t0)
            write_best = min(write_best, t2 - t1)
            both_best = min(both_best, t2 - t0)
        size = os.path.getsize(path)
    print(f"xlwt {xlwt.__VERSION__}, {count} puzzles, best of {runs}: "
          f"fill {fill_best * 1000:.2f} ms, write {write_best * 1000:.2f} ms, "
          f"fill+write {both_best * 1000:.2f} ms, file {size} bytes")


if __name__ == "__main__":
    main()
