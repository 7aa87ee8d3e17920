// One sentence per step, in the words the status bar speaks to the player.
#include "engine/TechniqueSteps.h"

#include <algorithm>
#include <map>

namespace malvor::technique {

namespace {

using namespace shape;

std::string digitText(int d) {
    return std::to_string(d);
}

// "o 3", "o 3 e o 7", "o 1, o 4 e o 8".
std::string digitsWithArticle(const std::vector<std::uint8_t>& digits) {
    std::string text;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // With three digits, k = 1 gets ", " and k = 2 gets " e "; an empty list yields an empty
        // string.
        if (k > 0)
            text += k + 1 == digits.size() ? " e " : ", ";
        text += "o " + digitText(digits[k]);
    }
    return text;
}

// "3 7".
std::string plainDigits(const std::vector<std::uint8_t>& digits) {
    std::string text;
    for (const int d : digits) {
        if (!text.empty())
            text += ' ';
        text += digitText(d);
    }
    return text;
}

// Same separator rule, with `last` before the final part. Callers pass ", " for cells and "; " for
// removal groups, so three groups read "a, b; c".
std::string joined(const std::vector<std::string>& parts, const char* last = " e ") {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            text += k + 1 == parts.size() ? last : ", ";
        text += parts[k];
    }
    return text;
}

// A cell as short as its unit lets it be: a row names its cells by column,
// a column by row, a box by both.
std::string cellIn(int cell, int unit) {
    // Units are told apart by range: rows from RowUnit, columns from ColUnit and boxes from
    // BoxUnit on. A cell with colOf 3 in a row unit reads "C: 4".
    if (unit >= RowUnit && unit < ColUnit)
        return "C: " + std::to_string(colOf(cell) + 1);
    if (unit >= ColUnit && unit < BoxUnit)
        return "L: " + std::to_string(rowOf(cell) + 1);
    return cellName(cell);
}

// Cells named briefly within one unit, with commas in every gap including the last.
std::string cellsIn(const std::vector<std::uint8_t>& cells, int unit) {
    std::vector<std::string> parts;
    for (const int i : cells)
        parts.push_back(cellIn(i, unit));
    return joined(parts, ", ");
}

std::string cellList(const std::vector<std::uint8_t>& cells) {
    std::vector<std::string> parts;
    for (const int i : cells)
        parts.push_back(cellName(i));
    return joined(parts);
}

// "da linha", "da coluna", "do quadrado".
std::string ofUnitKind(int unit) {
    if (unit < ColUnit)
        return "da linha";
    if (unit < BoxUnit)
        return "da coluna";
    return "do quadrado";
}

std::string inUnit(int unit) {
    // Boxes take "no", and rows and columns take "na", as in "na linha 2" and "no quadrado 5".
    return (unit < BoxUnit ? "na " : "no ") + unitName(unit);
}

// "tira o 5 de C: 1 - L: 2 e C: 3 - L: 4; o 3 e o 7 de C: 2 - L: 2": the
// digits that leave the same cells are named together.
std::string removalText(const Step& step) {
    std::map<int, std::vector<std::uint8_t>> byDigit;
    // The map orders digits in ascending order, and each digit's cells keep their order from
    // step.removals.
    for (const CellDigit& r : step.removals)
        byDigit[r.digit].push_back(r.cell);
    std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> groups;
    for (const auto& entry : byDigit) {
        const int d = entry.first;
        const std::vector<std::uint8_t>& cells = entry.second;
        // Digits whose cell lists are equal, order included, share one group. Example: removals
        // (A,5), (B,5), (C,3), (C,7) give the groups [C] with 3 and 7, and [A, B] with 5. These
        // read "tira o 3 e o 7 de C; o 5 de A e B".
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&](const auto& g) { return g.first == cells; });
        if (same != groups.end())
            same->second.push_back(static_cast<std::uint8_t>(d));
        else
            groups.push_back({cells, {static_cast<std::uint8_t>(d)}});
    }
    std::vector<std::string> parts;
    for (const auto& [cells, digits] : groups)
        parts.push_back(digitsWithArticle(digits) + " de " + cellList(cells));
    return "tira " + joined(parts, "; ");
}

std::string plural(const std::string& unitWord, int first, const std::vector<std::uint8_t>& units,
                   std::size_t from, std::size_t n) {
    std::vector<std::string> numbers;
    // Numbers are 1-based within the kind that starts at `first`. The loop stops at the end of
    // units, so a short list names fewer.
    for (std::size_t k = from; k < from + n && k < units.size(); ++k)
        numbers.push_back(std::to_string(units[k] - first + 1));
    return unitWord + " " + joined(numbers);
}

std::string fishText(const Step& step, const std::string& name, int n, bool finned) {
    // Orientation comes from the first unit alone. units is read as the n base units, then the n
    // cover units, and for a finned fish the fin's unit comes last.
    const bool rows = step.units[0] < ColUnit;
    const std::string base = plural(rows ? "linhas" : "colunas", rows ? RowUnit : ColUnit,
                                    step.units, 0, std::size_t(n));
    const std::string cover = plural(rows ? "colunas" : "linhas", rows ? ColUnit : RowUnit,
                                     step.units, std::size_t(n), std::size_t(n));
    std::string text = name + " do " + digitText(step.digits[0]) + " nas " + base + " (" + cover;
    if (finned)
        text += ", barbatana no " + unitName(step.units.back());
    text += "): o " + digitText(step.digits[0]) + " destas " + (rows ? "linhas" : "colunas") +
            " está nas " + (rows ? "colunas" : "linhas") + " indicadas, por isso " +
            removalText(step) + ".";
    return text;
}

// The chain's true links in order: "C: 1 - L: 2 é 5, C: 4 - L: 2 é 3".
std::string chainText(const Step& step) {
    std::vector<std::string> parts;
    // Index 0 is skipped because describe names the start itself, and only nodes with `on` set are
    // listed.
    for (std::size_t k = 1; k < step.chain.size(); ++k)
        if (step.chain[k].on)
            parts.push_back(cellName(step.chain[k].candidate.cell) + " é " +
                            digitText(step.chain[k].candidate.digit));
    return joined(parts, ", ");
}

std::string forcingText(const Step& step) {
    // The assumed candidate is the chain's first node.
    const CellDigit assumed = step.chain.front().candidate;
    std::string text =
        "Cadeia forçada: se " + cellName(assumed.cell) + " fosse " + digitText(assumed.digit);
    // The status bar has room for the start of a long chain.
    constexpr std::size_t Shown = 8;
    std::vector<std::string> parts;
    // At most nodes 1 through 8 are named. A chain of 12 nodes lists 1..8 and then "…", which
    // appears whenever the size exceeds 9.
    for (std::size_t k = 1; k < step.chain.size() && k <= Shown; ++k)
        parts.push_back(cellName(step.chain[k].candidate.cell) + " seria " +
                        digitText(step.chain[k].candidate.digit));
    if (!parts.empty())
        text += ", " + joined(parts, ", ") + (step.chain.size() > Shown + 1 ? ", …" : "");
    // A dead cell is reported when deadCell is 0 or more; otherwise deadDigit is taken to have no
    // place in deadUnit.
    if (step.deadCell >= 0)
        text += " e " + cellName(step.deadCell) + " ficaria sem candidatos";
    else
        text += " e o " + digitText(step.deadDigit) + " não caberia " + inUnit(step.deadUnit);
    return text + "; por isso " + cellName(assumed.cell) + " não é " + digitText(assumed.digit) +
           ".";
}

} // namespace

// Column first, both 1-based: colOf 2 and rowOf 4 read "C: 3 - L: 5".
std::string cellName(int cell) {
    return "C: " + std::to_string(colOf(cell) + 1) + " - L: " + std::to_string(rowOf(cell) + 1);
}

// Each kind is numbered from 1 by its offset from its first unit.
std::string unitName(int unit) {
    if (unit < ColUnit)
        return "linha " + std::to_string(unit - RowUnit + 1);
    if (unit < BoxUnit)
        return "coluna " + std::to_string(unit - ColUnit + 1);
    return "quadrado " + std::to_string(unit - BoxUnit + 1);
}

// Row first, unlike cellName, so the same cell gives "r5c3".
std::string cellCode(int cell) {
    std::string code = "r";
    code += std::to_string(rowOf(cell) + 1);
    code += 'c';
    code += std::to_string(colOf(cell) + 1);
    return code;
}

std::string describe(const Step& step) {
    const std::string name(infoOf(step.technique).name);
    // d is 0 for a step without digits; the cases that read it expect at least one digit.
    const int d = step.digits.empty() ? 0 : step.digits[0];
    switch (step.technique) {
    case Technique::NakedSingle:
        return name + ": " + cellName(step.placements[0].cell) + " só pode ser " +
               digitText(step.placements[0].digit) + ".";
    case Technique::HiddenSingle:
        return name + ": " + inUnit(step.units[0]) + ", o " + digitText(step.placements[0].digit) +
               " só cabe em " + cellName(step.placements[0].cell) + ".";
    case Technique::LockedPointing:
    // units[0] holds the cells, which are named briefly within it; units[1] is the unit whose
    // other cells lose the digit.
    case Technique::LockedClaiming:
        return name + ": " + inUnit(step.units[0]) + ", o " + digitText(d) + " está todo " +
               inUnit(step.units[1]) + " (" + cellsIn(step.cells, step.units[0]) + "): tira o " +
               digitText(d) + " das outras células " + ofUnitKind(step.units[1]) + ".";
    case Technique::NakedPair:
    case Technique::NakedTriple:
    case Technique::NakedQuad:
        // One unit serves for both the cells and the removals.
        return name + " " + plainDigits(step.digits) + " " + inUnit(step.units[0]) + " (" +
               cellsIn(step.cells, step.units[0]) + "): tira " + digitsWithArticle(step.digits) +
               " das outras células " + ofUnitKind(step.units[0]) + ".";
    case Technique::HiddenPair:
    case Technique::HiddenTriple:
    case Technique::HiddenQuad:
        return name + " " + plainDigits(step.digits) + " " + inUnit(step.units[0]) + " (" +
               cellsIn(step.cells, step.units[0]) + "): " + digitsWithArticle(step.digits) +
               " só cabem nestas células, que perdem os outros candidatos.";
    case Technique::XWing:
        return fishText(step, name, 2, false);
    case Technique::Swordfish:
        return fishText(step, name, 3, false);
    case Technique::Jellyfish:
        return fishText(step, name, 4, false);
    case Technique::FinnedXWing:
        return fishText(step, name, 2, true);
    case Technique::FinnedSwordfish:
        return fishText(step, name, 3, true);
    case Technique::FinnedJellyfish:
        return fishText(step, name, 4, true);
    case Technique::Skyscraper:
    case Technique::TwoStringKite:
        // Both techniques build their text from the digit, the cells and the removals only; units
        // are not read.
        return name + " do " + digitText(d) + " (" + cellList(step.cells) + "): uma das pontas é " +
               digitText(d) + ", por isso " + removalText(step) + ".";
    case Technique::XYWing:
    case Technique::XYZWing:
        // cells[0] is read as the pivot and cells[1] and cells[2] as the pincers; only the closing
        // phrase differs between the two techniques.
        return name + " com pivô " + cellName(step.cells[0]) + " e pinças " +
               cellName(step.cells[1]) + " e " + cellName(step.cells[2]) + ": " +
               (step.technique == Technique::XYWing ? "uma das pinças"
                                                    : "o pivô ou uma das pinças") +
               " é " + digitText(d) + ", por isso " + removalText(step) + ".";
    case Technique::WWing:
        // d, the first digit, is the one that one of the two cells must hold; digits[1] is the
        // linking digit, placed in units[0].
        return name + ": " + cellName(step.cells[0]) + " e " + cellName(step.cells[1]) +
               ", ligadas pelo " + digitText(step.digits[1]) + " " + inUnit(step.units[0]) +
               ": uma delas é " + digitText(d) + ", por isso " + removalText(step) + ".";
    case Technique::SimpleColouring:
        return name + " do " + digitText(d) + " (" + cellList(step.cells) +
               "): numa das cores todas as células são " + digitText(d) + ", por isso " +
               removalText(step) + ".";
    case Technique::UniqueRectangle1:
    case Technique::UniqueRectangle2:
    case Technique::UniqueRectangle4: {
        // Only the first four cells are named as corners, so the step must carry at least four.
        std::vector<std::uint8_t> corners(step.cells.begin(), step.cells.begin() + 4);
        return name + " " + digitText(step.digits[0]) + " " + digitText(step.digits[1]) + " (" +
               cellList(corners) + "): para o puzzle não ter duas soluções, " + removalText(step) +
               ".";
    }
    case Technique::BugPlusOne:
        // The one cell without two candidates and its forced digit both come from placements[0].
        return name + ": todas as células têm dois candidatos menos " +
               cellName(step.placements[0].cell) + "; para o puzzle não ter duas soluções, é " +
               digitText(step.placements[0].digit) + ".";
    case Technique::XChain:
    case Technique::XYChain:
    case Technique::Aic: {
        // Start and end are the chain's first and last nodes; the middle, through chainText, lists
        // only the true links.
        const CellDigit start = step.chain.front().candidate;
        const CellDigit end = step.chain.back().candidate;
        return name + ": se " + cellName(start.cell) + " não for " + digitText(start.digit) +
               ", então " + chainText(step) + "; " + cellName(start.cell) + " é " +
               digitText(start.digit) + " ou " + cellName(end.cell) + " é " + digitText(end.digit) +
               ", por isso " + removalText(step) + ".";
    }
    case Technique::ForcingChain:
        return forcingText(step);
    }
    // Reached only for a technique the switch does not name, which then reads as its bare name.
    return name + ".";
}

} // namespace malvor::technique
