/*
 * Turns a KeptGame into a line-based text and back. encodeKeptGame writes the signature line, then
 * nivel, estado, tabuleiro, a relogio line only when the record differs from the default, historia
 * with its step count and done position, one passo line per step, and fim. It drops steps until
 * the text fits KeptGameMaxBytes. decodeKeptGame takes those lines in exactly that order and
 * checks each number's range and spelling. It then replays the history both ways against the
 * board, so a decoded game's history always agrees with its board.
 */
#include "ui/KeptGame.h"

#include <QList>
#include <algorithm>
#include <cctype>
#include <vector>

namespace malvor {

namespace {

const QByteArray Signature = "MalvorSudoku-jogo";
constexpr int Version = 1;

QByteArray encodeCell(const CellState& cell) {
    QByteArray token;
    const int n = BoardModel::numberOf(cell.text);
    // First byte: '_' for empty text, the digit for 1 to 9, '.' for any other text. A locked 5
    // with no colour and no notes becomes "5V-000"; with a red colour it becomes "5Vxff0000000".
    token += cell.text.isEmpty() ? '_' : n >= 1 && n <= 9 ? char('0' + n) : '.';
    token += cell.locked ? 'V' : 'F';
    if (!cell.colour.isValid())
        token += '-';
    else
        token += 'x' + QByteArray::number(cell.colour.rgb() & 0xFFFFFF, 16).rightJustified(6, '0');
    // Notes are a bit set written as at least three hex digits; the decoder refuses any bit
    // outside AllNotes.
    token += QByteArray::number(cell.notes, 16).rightJustified(3, '0');
    return token;
}

bool decodeCell(const QByteArray& token, CellState& cell) {
    // Six bytes is the shortest token (digit, lock, '-', three note digits), so the reads of bytes
    // 0 to 2 below stay in range.
    if (token.size() < 6)
        return false;
    const char t = token[0];
    if (t == '_')
        cell.text.clear();
    else if (t == '.')
        cell.text = QStringLiteral(" ");
    else if (t >= '1' && t <= '9')
        cell.text = QString(QChar(t));
    else
        return false;
    if (token[1] != 'V' && token[1] != 'F')
        return false;
    cell.locked = token[1] == 'V';
    int at = 2;
    if (token[at] == '-') {
        cell.colour = QColor();
        ++at;
    } else if (token[at] == 'x' && token.size() == 2 + 7 + 3) {
        bool ok = false;
        const uint rgb = token.mid(at + 1, 6).toUInt(&ok, 16);
        if (!ok)
            return false;
        // Alpha is set opaque, as the encoder keeps only the 24 RGB bits.
        cell.colour = QColor::fromRgb(QRgb(0xFF000000u | rgb));
        at += 7;
    } else {
        return false;
    }
    if (token.size() != at + 3)
        return false;
    bool ok = false;
    const uint notes = token.mid(at, 3).toUInt(&ok, 16);
    if (!ok || (notes & ~uint(BoardModel::AllNotes)) != 0)
        return false;
    cell.notes = quint16(notes);
    // A filled cell holds no notes; the board never has one.
    return cell.notes == 0 || BoardModel::numberOf(cell.text) == 0;
}

QByteArray encodeFlags(const BoardHistory::Flags& flags) {
    QByteArray token;
    token += flags.lockEnabled ? '1' : '0';
    token += flags.puzzleLocked ? '1' : '0';
    token += ':';
    // The file's name in UTF-8, as hexadecimal: no space or line end gets in.
    token += flags.fileName.isEmpty() ? QByteArray("-") : flags.fileName.toUtf8().toHex();
    return token;
}

bool decodeFlags(const QByteArray& token, BoardHistory::Flags& flags) {
    // Four bytes is the shortest token, e.g. "10:-" for lock enabled, puzzle not locked and no
    // file name.
    if (token.size() < 4 || token[2] != ':')
        return false;
    for (const int i : {0, 1})
        if (token[i] != '0' && token[i] != '1')
            return false;
    flags.lockEnabled = token[0] == '1';
    flags.puzzleLocked = token[1] == '1';
    const QByteArray name = token.mid(3);
    if (name == "-") {
        flags.fileName.clear();
        return true;
    }
    if (name.size() % 2 != 0)
        return false;
    for (const char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    const QByteArray bytes = QByteArray::fromHex(name);
    flags.fileName = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 fail the round trip and are refused. An empty name is refused
    // too, as it has its own '-' form.
    return !flags.fileName.isEmpty() && flags.fileName.toUtf8() == bytes;
}

// One line: its keyword, then its fields.
struct Line {
    QByteArray keyword;
    QList<QByteArray> fields;
};

bool readInt(const QByteArray& text, long long low, long long high, long long& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    // The value must print back as the same text, so "05" or "+5" are refused and each number has
    // exactly one spelling.
    return ok && value >= low && value <= high && QByteArray::number(value) == text;
}

} // namespace

QByteArray encodeKeptGame(const KeptGame& game) {
    QByteArray head;
    head += Signature + ' ' + QByteArray::number(Version) + '\n';
    head += "nivel " + QByteArray::number(game.level) + '\n';
    head += "estado " + encodeFlags(game.flags) + '\n';
    head += "tabuleiro";
    for (const CellState& cell : game.board)
        head += ' ' + encodeCell(cell);
    head += '\n';
    // Only when there is something to say: a game kept before the clock
    // existed reads the same, and so does one of a clock that never ran.
    if (game.play != PlayRecord{}) {
        const PlayRecord& p = game.play;
        // Six fields in the order the decoder checks them: seconds, hints, solves, generated,
        // level, finished.
        head += "relogio " + QByteArray::number(p.seconds) + ' ' + QByteArray::number(p.hints) +
                ' ' + QByteArray::number(p.solves) + ' ' + (p.generated ? '1' : '0') + ' ' +
                QByteArray::number(p.level) + ' ' + (p.finished ? '1' : '0') + '\n';
    }
    std::vector<QByteArray> steps;
    steps.reserve(game.history.steps.size());
    for (const BoardHistory::Step& step : game.history.steps) {
        QByteArray line = "passo " + encodeFlags(step.before) + ' ' + encodeFlags(step.after) +
                          ' ' + QByteArray::number(qulonglong(step.cells.size()));
        for (const BoardHistory::CellChange& change : step.cells)
            line += ' ' + QByteArray::number(change.index) + '=' + encodeCell(change.before) + '>' +
                    encodeCell(change.after);
        steps.push_back(line + '\n');
    }
    // Never more than the reader takes: fewer steps to undo, the oldest
    // first, then the furthest to repeat. Room for the count line and the end.
    const QByteArray end = "fim\n";
    qsizetype size = head.size() + 64 + end.size();
    for (const QByteArray& line : steps)
        size += line.size();
    std::size_t first = 0;
    std::size_t last = steps.size();
    // Undo steps go first, oldest first, then redo steps, furthest first. With five steps and done
    // = 3, the order of drops is 0, 1, 2, then 4, 3.
    while (size > KeptGameMaxBytes && first < last) {
        const std::size_t drop = first < game.history.done ? first++ : --last;
        size -= steps[drop].size();
    }
    // done is counted from the first kept step: with first = 2, last = 5 and done = 3, the written
    // done is 1.
    const std::size_t done = std::clamp(game.history.done, first, last) - first;
    QByteArray out = head;
    out.reserve(size);
    out += "historia " + QByteArray::number(qulonglong(last - first)) + ' ' +
           QByteArray::number(qulonglong(done)) + '\n';
    for (std::size_t s = first; s < last; ++s)
        out += steps[s];
    out += end;
    return out;
}

std::optional<KeptGame> decodeKeptGame(const QByteArray& bytes, QString* why) {
    const auto fail = [why](const char* reason) -> std::optional<KeptGame> {
        if (why)
            *why = QString::fromUtf8(reason);
        return std::nullopt;
    };
    // The same limit the encoder trims to, checked before anything is copied or split.
    if (bytes.size() > KeptGameMaxBytes)
        return fail("é grande demais");
    // A copy that went through an editor or another system may end its lines
    // in CR LF; nothing of ours holds a CR otherwise.
    const QByteArray text = bytes.contains('\r') ? QByteArray(bytes).replace("\r\n", "\n") : bytes;
    // A text without its final line end was cut short. Chopping that end also keeps split from
    // giving an empty last line.
    if (!text.endsWith('\n'))
        return fail("está incompleto");
    QList<QByteArray> lines = text.chopped(1).split('\n');
    const QList<QByteArray> head = lines.constFirst().split(' ');
    if (head.size() != 2 || head[0] != Signature)
        return fail("não é um jogo guardado");
    if (head[1] != QByteArray::number(Version))
        return fail("é de outra versão");

    KeptGame game;
    long long value = 0;
    qsizetype at = 1;
    // next always consumes a line, even one with the wrong keyword, so the optional relogio line
    // is looked at with startsWith before it is taken.
    const auto next = [&](const char* keyword, Line& line) {
        if (at >= lines.size())
            return false;
        QList<QByteArray> fields = lines[at++].split(' ');
        line.keyword = fields.takeFirst();
        line.fields = std::move(fields);
        return line.keyword == keyword;
    };
    Line line;
    if (!next("nivel", line) || line.fields.size() != 1 || !readInt(line.fields[0], 0, 3, value))
        return fail("está danificado");
    game.level = int(value);
    if (!next("estado", line) || line.fields.size() != 1 ||
        !decodeFlags(line.fields[0], game.flags))
        return fail("está danificado");
    if (!next("tabuleiro", line) || line.fields.size() != BoardModel::CellCount)
        return fail("está danificado");
    for (int i = 0; i < BoardModel::CellCount; ++i)
        if (!decodeCell(line.fields[i], game.board[i]))
            return fail("está danificado");
    // No relogio line leaves play at PlayRecord{}, just as the encoder leaves it out for a default
    // record.
    if (at < lines.size() && lines[at].startsWith("relogio ")) {
        next("relogio", line);
        // A hundred years of play is more than any game takes.
        constexpr long long MaxSeconds = 100LL * 366 * 24 * 3600;
        long long fields[6] = {};
        // Both flags accept only 0 or 1, and the level accepts 0 to 3, the same range as nivel.
        const long long highs[6] = {MaxSeconds, 1000000, 1000000, 1, 3, 1};
        if (line.fields.size() != 6)
            return fail("está danificado");
        for (int i = 0; i < 6; ++i)
            if (!readInt(line.fields[i], 0, highs[i], fields[i]))
                return fail("está danificado");
        game.play = {fields[0],      int(fields[1]), int(fields[2]),
                     fields[3] == 1, int(fields[4]), fields[5] == 1};
    }
    long long count = 0;
    long long done = 0;
    if (!next("historia", line) || line.fields.size() != 2 ||
        !readInt(line.fields[0], 0, qsizetype(BoardHistory::Limit), count) ||
        !readInt(line.fields[1], 0, count, done))
        return fail("está danificado");
    for (long long s = 0; s < count; ++s) {
        BoardHistory::Step step;
        long long cells = 0;
        // A step holds its two flag tokens, its change count (0 to CellCount) and exactly that
        // many changes.
        if (!next("passo", line) || line.fields.size() < 3 ||
            !decodeFlags(line.fields[0], step.before) || !decodeFlags(line.fields[1], step.after) ||
            !readInt(line.fields[2], 0, BoardModel::CellCount, cells) ||
            line.fields.size() != 3 + cells)
            return fail("está danificado");
        int last = -1;
        for (long long c = 0; c < cells; ++c) {
            const QByteArray& field = line.fields[3 + qsizetype(c)];
            const qsizetype equals = field.indexOf('=');
            const qsizetype arrow = field.indexOf('>');
            long long index = 0;
            BoardHistory::CellChange change{};
            // A missing '>' gives arrow = -1, which is below equals and fails. Each index must
            // exceed the one before it, so a step's cells are in strictly rising order, each at
            // most once.
            if (equals < 0 || arrow < equals ||
                !readInt(field.left(equals), last + 1, BoardModel::CellCount - 1, index) ||
                !decodeCell(field.mid(equals + 1, arrow - equals - 1), change.before) ||
                !decodeCell(field.mid(arrow + 1), change.after))
                return fail("está danificado");
            change.index = int(index);
            last = change.index;
            step.cells.push_back(change);
        }
        game.history.steps.push_back(std::move(step));
    }
    game.history.done = std::size_t(done);
    // fim must be the very last line.
    if (!next("fim", line) || !line.fields.isEmpty() || at != lines.size())
        return fail("está danificado");

    // Back from the board to the first step, then forth to the last: every
    // step must find its cells as it left them ("" and " " are both empty).
    for (const bool back : {true, false}) {
        BoardModel::State board = game.board;
        const std::size_t first = back ? 0 : game.history.done;
        const std::size_t end = back ? game.history.done : game.history.steps.size();
        // With three steps and done = 2, the backward pass undoes step 1 then step 0, checking
        // each cell against its after state. The forward pass then redoes step 2 from the kept
        // board, checking against its before state.
        for (std::size_t k = 0; k < end - first; ++k) {
            const std::size_t s = back ? end - 1 - k : first + k;
            for (const BoardHistory::CellChange& change : game.history.steps[s].cells) {
                const CellState& from = back ? change.after : change.before;
                if (!sameForThePlayer(board[change.index], from))
                    return fail("tem uma história que não condiz com o tabuleiro");
                board[change.index] = back ? change.before : change.after;
            }
        }
    }
    return game;
}

} // namespace malvor
