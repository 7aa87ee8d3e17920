/*
 * Parses the help document's RTF afresh for each test and checks its content and look paragraph by
 * paragraph. The source file must match the embedded bytes and be plain ASCII, and the page must
 * be A4 in Arial. The title, rules, menu commands and technique weights must appear in order with
 * their expected formats. Two helpers compare a run's format against a bold, italic, size and
 * colour combination, and find locates a paragraph by its exact text, so most tests anchor on a
 * section heading and walk forward from it. One test also loads the document into a QTextDocument
 * to check that the title survives that conversion.
 */
#include "help/HelpDocument.h"

#include "engine/Technique.h"
#include "help/NoticeTexts.h"
#include "help/RtfParser.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace malvor;
using namespace malvor::rtf;

namespace {

// Colours are RGB triples matched against run formats; each heading kind and the body text has its
// own, so a run's colour tells which role it plays.
const Colour Olive{128, 128, 0};
const Colour SectionColour{0, 51, 102};
const Colour MenuColour{51, 102, 255};
const Colour CommandColour{51, 153, 102};
const Colour BodyColour{51, 51, 153};

// halfPoints counts half points, so 20 is 10 pt and 28 is 14 pt; every run checked here must also
// be non-underlined and in Arial.
bool looksLike(const CharFormat& f, bool bold, bool italic, int halfPoints, Colour colour) {
    return f.bold == bold && f.italic == italic && !f.underline && f.halfPoints == halfPoints &&
           f.colour == colour && f.fontName == "Arial";
}

// A heading is a paragraph of exactly one run; a second run, even with the same look, makes it
// fail.
bool isSectionHeading(const Paragraph& p) {
    return p.runs.size() == 1 && looksLike(p.runs[0].format, true, true, 20, SectionColour);
}

bool isMenuHeading(const Paragraph& p) {
    return p.runs.size() == 1 && looksLike(p.runs[0].format, true, true, 20, MenuColour);
}

class HelpDocument : public ::testing::Test {
protected:
    // Each test gets a freshly parsed Document, so no test sees another's changes.
    void SetUp() override { doc = parse(helpDocumentRtf().toStdString()); }

    // Index of the paragraph whose whole text is text; -1 if none.
    int find(const QString& text) const {
        // Returns the first match only; a repeated heading always resolves to its earliest
        // paragraph.
        for (std::size_t i = 0; i < doc.paragraphs.size(); ++i)
            if (doc.paragraphs[i].text() == text)
                return static_cast<int>(i);
        return -1;
    }

    Document doc;
};

TEST_F(HelpDocument, IsTheSourceFileWrittenInSevenBitRtf) {
    // MALVOR_SOURCE_DIR is joined to the path by string literal concatenation, so the path is
    // fixed at build time.
    QFile source(QStringLiteral(MALVOR_SOURCE_DIR "/help/ajuda.rtf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The embedded copy must be byte-identical to the file on disk, so the RTF is not altered on
    // its way into the program.
    EXPECT_EQ(bytes, helpDocumentRtf());
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // ASSERT stops at the first high byte, so one bad character yields one failure rather than
    // hundreds.
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "non-ASCII byte in the help document";
    EXPECT_TRUE(doc.complete);
}

TEST_F(HelpDocument, IsLaidOutForA4InArial) {
    // Sizes are in twips: 11906 by 16838 is A4 portrait, and 284 twips, about half a centimetre,
    // is every margin.
    EXPECT_EQ(doc.page, (PageSetup{11906, 16838, 284, 284, 284, 284}));
    for (const Paragraph& p : doc.paragraphs) {
        // endFormat is the paragraph mark's format; it is checked too, so empty paragraphs cannot
        // carry another font.
        EXPECT_EQ(p.endFormat.fontName, "Arial");
        for (const rtf::Run& r : p.runs)
            EXPECT_EQ(r.format.fontName, "Arial") << r.text.toStdString();
    }
}

TEST_F(HelpDocument, OpensWithTheCentredOliveTitle) {
    ASSERT_FALSE(doc.paragraphs.empty());
    const Paragraph& title = doc.paragraphs.front();
    EXPECT_EQ(title.alignment, Alignment::Centre);
    EXPECT_TRUE(title.text().startsWith("Malvor Sudoku "));
    // The notice is separated from the name by one space.
    EXPECT_TRUE(title.text().endsWith(" " + NoticeText));
    for (const rtf::Run& r : title.runs)
        EXPECT_TRUE(looksLike(r.format, true, false, 28, Olive));

    // The same through the text document the help window shows.
    QTextDocument shown;
    loadHelpDocument(shown);
    const QTextBlock first = shown.firstBlock();
    EXPECT_EQ(first.text(), title.text());
    // Masking keeps only the horizontal part, so a vertical flag set on the block cannot fail the
    // comparison.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = first.begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    // The 28 half points in the RTF come out as 14 points here.
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 14.0);
    EXPECT_EQ(f.foreground().color(), QColor(128, 128, 0));
}

TEST_F(HelpDocument, RulesComeInThreeBodyParagraphs) {
    const int rules = find("REGRAS:");
    const int menus = find(QString::fromUtf8("OPÇÕES DOS MENUS:"));
    // rules must be at least 1 because the title is paragraph 0.
    ASSERT_GE(rules, 1);
    ASSERT_GT(menus, rules);
    EXPECT_TRUE(isSectionHeading(doc.paragraphs[rules]));
    EXPECT_TRUE(isSectionHeading(doc.paragraphs[menus]));

    std::vector<const Paragraph*> body;
    // Empty paragraphs are blank lines and are not counted, so exactly three paragraphs with text
    // must lie between the two headings.
    for (int i = rules + 1; i < menus; ++i)
        if (!doc.paragraphs[i].runs.empty())
            body.push_back(&doc.paragraphs[i]);
    ASSERT_EQ(body.size(), 3u);

    QStringList bold;
    for (const Paragraph* p : body)
        for (const rtf::Run& r : p->runs) {
            // Passing the run's own bold flag lets both bold and plain runs pass, while italic,
            // size, colour and font are still fixed.
            EXPECT_TRUE(looksLike(r.format, r.format.bold, false, 20, BodyColour));
            if (r.format.bold)
                bold << r.text;
        }
    // Order matters: the bold words are collected across the three paragraphs as they appear.
    EXPECT_EQ(bold, (QStringList{"1", "9", "Bloquear"}));
    EXPECT_TRUE(body[0]->text().contains(QString::fromUtf8("algarismos de 1 a 9")));
    EXPECT_TRUE(body[1]->text().contains(QString::fromUtf8("3 × 3")));
}

// The keys that play the board are told with the rules; F1 with the help itself.
TEST_F(HelpDocument, TellsHowToPlayFromTheKeyboard) {
    const int rules = find("REGRAS:");
    ASSERT_GE(rules, 0);
    // The paragraph right after the heading is taken as the keyboard paragraph; it must also hold
    // the first rule's wording.
    const QString howToPlay = doc.paragraphs[rules + 1].text();
    EXPECT_TRUE(howToPlay.contains(QString::fromUtf8("algarismos de 1 a 9")));
    for (const char* key :
         {"teclado", "setas", "Home", "End", "Delete", "Backspace", "tecla de menu", "Shift+F10",
          "Ctrl com um algarismo", "nota", "Alt", "casas continuam quadradas"})
        EXPECT_TRUE(howToPlay.contains(QLatin1String(key))) << key;
    int help = -1;
    // There is no break, so the last paragraph starting with "Ajuda: " wins; the menu heading
    // "Ajuda:" has no space after its colon and never matches.
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i)
        if (doc.paragraphs[i].text().startsWith("Ajuda: "))
            help = static_cast<int>(i);
    ASSERT_GE(help, 0);
    EXPECT_TRUE(doc.paragraphs[help].text().contains("(F1)"));
}

TEST_F(HelpDocument, DescribesEveryMenuCommandInMenuOrder) {
    const std::vector<std::pair<QString, QStringList>> menus = {
        {"Ficheiro:",
         {"Novo", "Abrir", "Gravar", "Gravar Como", "Imprimir", "Retomar o jogo ao abrir", "Sair"}},
        {"Editar:",
         {"Anular", "Repetir", "Copiar puzzle", "Colar puzzle", "Limpar", "Bloquear", "Refazer",
          "\"^\" Activado", "Com ajuda", QString::fromUtf8("Realçar números iguais"),
          QString::fromUtf8("Realçar linha, coluna e quadrado"), "Mostrar erros", "Notas",
          "Preencher notas", "Limpar notas automaticamente"}},
        {"Puzzle:",
         {"Gerar Novo", "Configurar", "Resolver", QString::fromUtf8("Sugestão"),
          QString::fromUtf8("Verificar Solução"), "Avaliar dificuldade", "Pausa",
          QString::fromUtf8("Mostrar relógio"), "Dizer o tempo", "Gerar em Excel",
          "Melhores tempos"}},
        {"Ajuda:", {"Ajuda", "Sobre"}},
    };
    // at starts on the section heading; each menu block is searched for after it.
    int at = find(QString::fromUtf8("OPÇÕES DOS MENUS:"));
    ASSERT_GE(at, 0);
    for (const auto& [menu, commands] : menus) {
        // Blank lines may stand between blocks; nothing else may.
        ++at;
        // runs.empty() marks a blank line; anything else must be the next menu heading.
        while (at < static_cast<int>(doc.paragraphs.size()) && doc.paragraphs[at].runs.empty())
            ++at;
        ASSERT_LT(at, static_cast<int>(doc.paragraphs.size())) << menu.toStdString();
        EXPECT_EQ(doc.paragraphs[at].text(), menu);
        EXPECT_TRUE(isMenuHeading(doc.paragraphs[at])) << menu.toStdString();
        for (const QString& command : commands) {
            ++at;
            ASSERT_LT(at, static_cast<int>(doc.paragraphs.size()));
            const Paragraph& entry = doc.paragraphs[at];
            // Each entry needs at least the bold command name and one plain run of description.
            ASSERT_GE(entry.runs.size(), 2u) << command.toStdString();
            // The command's run includes its colon, e.g. "Novo:".
            EXPECT_EQ(entry.runs[0].text, command + ":");
            EXPECT_TRUE(looksLike(entry.runs[0].format, true, false, 20, CommandColour))
                << command.toStdString();
            for (std::size_t r = 1; r < entry.runs.size(); ++r)
                EXPECT_TRUE(looksLike(entry.runs[r].format, false, false, 20, BodyColour))
                    << command.toStdString();
            // text() includes the colon, so for "Novo" (4 characters) the whole text must be over
            // 14 characters, leaving at least ten after "Novo:".
            EXPECT_GT(entry.text().size() - command.size(), 10) << command.toStdString();
        }
    }
}

// Every technique the hint uses has its paragraph, and the weight the score
// adds for it is the one the engine adds.
TEST_F(HelpDocument, NamesEveryTechniqueWithTheWeightItScores) {
    using technique::Technique;
    const std::vector<std::pair<Technique, const char*>> paragraphs = {
        {Technique::NakedSingle, "Candidato único"},
        {Technique::HiddenSingle, "Lugar único"},
        {Technique::LockedPointing, "Candidatos bloqueados"},
        {Technique::LockedClaiming, "Candidatos bloqueados"},
        {Technique::NakedPair, "Par, trio e quarteto nus"},
        {Technique::NakedTriple, "Par, trio e quarteto nus"},
        {Technique::NakedQuad, "Par, trio e quarteto nus"},
        {Technique::HiddenPair, "Par, trio e quarteto escondidos"},
        {Technique::HiddenTriple, "Par, trio e quarteto escondidos"},
        {Technique::HiddenQuad, "Par, trio e quarteto escondidos"},
        {Technique::XWing, "X-Wing, Swordfish e Jellyfish"},
        {Technique::Swordfish, "X-Wing, Swordfish e Jellyfish"},
        {Technique::Jellyfish, "X-Wing, Swordfish e Jellyfish"},
        {Technique::Skyscraper, "Arranha-céus"},
        {Technique::TwoStringKite, "Papagaio de dois fios"},
        {Technique::FinnedXWing, "X-Wing, Swordfish e Jellyfish com barbatana"},
        {Technique::FinnedSwordfish, "X-Wing, Swordfish e Jellyfish com barbatana"},
        {Technique::FinnedJellyfish, "X-Wing, Swordfish e Jellyfish com barbatana"},
        {Technique::XYWing, "XY-Wing"},
        {Technique::XYZWing, "XYZ-Wing"},
        {Technique::WWing, "W-Wing"},
        {Technique::SimpleColouring, "Coloração simples"},
        {Technique::UniqueRectangle1, "Retângulo único"},
        {Technique::UniqueRectangle2, "Retângulo único"},
        {Technique::UniqueRectangle4, "Retângulo único"},
        {Technique::BugPlusOne, "BUG+1"},
        {Technique::XChain, "Cadeia X"},
        {Technique::XYChain, "Cadeia XY"},
        {Technique::Aic, "Cadeia de inferências alternadas"},
        {Technique::ForcingChain, "Cadeia forçada"},
    };
    // Only counts are compared: a technique added to the engine without a row here makes the sizes
    // differ.
    ASSERT_EQ(paragraphs.size(), technique::techniques().size());
    const int section = find(QString::fromUtf8("A SUGESTÃO E AS TÉCNICAS:"));
    ASSERT_GE(section, 0);
    EXPECT_TRUE(isSectionHeading(doc.paragraphs[section]));
    for (const auto& [t, name] : paragraphs) {
        const QString heading = QString::fromUtf8(name) + u':';
        const Paragraph* found = nullptr;
        // The search runs from the section heading onward and stops at the first paragraph whose
        // first run is the heading, so techniques sharing a paragraph all find the same one.
        for (std::size_t i = std::size_t(section); i < doc.paragraphs.size() && !found; ++i)
            if (!doc.paragraphs[i].runs.empty() && doc.paragraphs[i].runs[0].text == heading)
                found = &doc.paragraphs[i];
        ASSERT_NE(found, nullptr) << name;
        // "Peso 4." or "Pesos 6, 10 e 16."
        const QRegularExpressionMatch weights =
            QRegularExpression(QStringLiteral("Pesos? ([0-9, e]+)\\.$")).match(found->text());
        ASSERT_TRUE(weights.hasMatch()) << name;
        const QStringList stated =
            weights.captured(1).split(QRegularExpression(QStringLiteral(",? e |, ")));
        // Only membership is checked, so a shared paragraph may list its weights in any order.
        EXPECT_TRUE(stated.contains(QString::number(technique::infoOf(t).weight)))
            << name << " " << technique::infoOf(t).weight;
    }
    // The score's formula follows the list.
    bool formula = false;
    for (std::size_t i = std::size_t(section); i < doc.paragraphs.size(); ++i)
        formula = formula || doc.paragraphs[i].text().contains(QString::fromUtf8("soma dos pesos"));
    EXPECT_TRUE(formula);
}

TEST_F(HelpDocument, HasNoReplacementCharacters) {
    // A replacement character would mean a byte or code the parser could not map.
    for (const Paragraph& p : doc.paragraphs)
        EXPECT_FALSE(p.text().contains(QChar(QChar::ReplacementCharacter)))
            << p.text().toStdString();
}

} // namespace
