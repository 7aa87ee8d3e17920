/*
 * These tests check that Qt's own dialogs read in European Portuguese once
 * Program::loadQtTranslations has installed the program's catalogue. catalogue() parses the
 * repository's .ts file directly with QXmlStreamReader, and the first test compares each of its
 * entries with what QCoreApplication::translate returns. shownTexts gathers every string a window
 * shows, and expectEuropeanPortuguese fails on any string that is an English source the catalogue
 * translates, or that contains a listed Brazilian word. The fixture loads the translations once
 * for the whole suite, and every test relies on that application-wide translator.
 */
#include "app/Program.h"
#include "tests/support/AccessibleDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using malvor::Program;

namespace {

// One translation unit; context is taken from the <name> of the enclosing context and applies to
// every message that follows it.
struct Message {
    QString context, source, comment, translation;
};

// The catalogue as it stands in the repository, read independently of Qt's loader.
std::vector<Message> catalogue() {
    // The path is fixed at build time from MALVOR_SOURCE_DIR, so the file read is the source
    // tree's catalogue rather than an installed one.
    QFile file(QStringLiteral(MALVOR_SOURCE_DIR "/app/translations/malvor_qt_pt_PT.ts"));
    // EXPECT rather than ASSERT because the function returns a value; if the open fails, the
    // reader yields nothing and the caller's empty check reports it.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Starting each message afresh keeps one without a <comment> from inheriting the
            // previous message's comment.
            current = Message{context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            current.source = xml.readElementText();
        } else if (xml.name() == u"comment") {
            current.comment = xml.readElementText();
        } else if (xml.name() == u"translation") {
            current.translation = xml.readElementText();
            // A message is recorded only when its <translation> is read, so source and comment
            // must come before it, as they do in the .ts layout.
            messages.push_back(current);
        }
    }
    // A malformed file stops the loop early; this reports why instead of letting the short list
    // pass silently.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// With a null comment, the lookup uses no disambiguation.
QString translate(const char* context, const char* source, const char* comment = nullptr) {
    return QCoreApplication::translate(context, source, comment);
}

// Every text a window shows: labels, buttons, group and tab titles, list
// items, column headers, tool tips and accessible names.
QStringList shownTexts(QWidget* window) {
    QStringList texts;
    const auto add = [&texts](const QString& text) {
        // Blank strings are skipped, and every '&' is stripped so that a mnemonic like "&Abrir"
        // compares equal to "Abrir".
        if (!text.trimmed().isEmpty())
            texts << QString(text).remove(QLatin1Char('&'));
    };
    // findChildren searches recursively, so nested widgets are included; the window itself is
    // appended for its own tool tip and accessible name.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* widget : widgets) {
        add(widget->toolTip());
        add(widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title());
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        // Header views without a model are skipped; headerData is read along the header's own
        // orientation.
        if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                add(header->model()->headerData(i, header->orientation()).toString());
    }
    return texts;
}

// No English text the catalogue translates, and no Brazilian word.
void expectEuropeanPortuguese(QWidget* window) {
    // Matching is case-insensitive and by substring, so "Arquivos" or "Salvar" inside a longer
    // text are caught too.
    static const QStringList brazilian = {QStringLiteral("arquivo"),  QStringLiteral("salvar"),
                                          QStringLiteral("excluir"),  QStringLiteral("exibição"),
                                          QStringLiteral("renomear"), QStringLiteral("tela")};
    QHash<QString, QString> english;
    // Only entries whose translation differs from the source count as English left behind; "OK"
    // translated as "OK" is never flagged.
    for (const Message& m : catalogue())
        if (m.translation != m.source)
            english.insert(QString(m.source).remove(QLatin1Char('&')), m.translation);
    for (const QString& text : shownTexts(window)) {
        EXPECT_FALSE(english.contains(text)) << "left in English: " << text.toStdString();
        for (const QString& word : brazilian)
            EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive))
                << "Brazilian: " << text.toStdString();
    }
}

class QtPortuguese : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Program::loadQtTranslations(*QCoreApplication::instance()));
    }
};

} // namespace

TEST_F(QtPortuguese, EveryTextOfOurCatalogueIsTheOneQtGets) {
    const std::vector<Message> messages = catalogue();
    ASSERT_FALSE(messages.empty());
    for (const Message& m : messages) {
        // The byte arrays are kept in locals so that the constData pointers handed to translate
        // stay valid for the whole call.
        const QByteArray context = m.context.toUtf8();
        const QByteArray source = m.source.toUtf8();
        const QByteArray comment = m.comment.toUtf8();
        // The comment is passed only when the entry has one, so entries without a comment are
        // looked up without disambiguation.
        EXPECT_EQ(translate(context, source, m.comment.isEmpty() ? nullptr : comment.constData()),
                  m.translation)
            << m.context.toStdString() << ": " << m.source.toStdString();
    }
}

TEST_F(QtPortuguese, OursStandsAboveQtsCataloguesAndNoBrazilianIsLeft) {
    struct Case {
        const char* context;
        const char* source;
        const char* comment;
        const char* portuguese;
    };
    // Each case is a text for which Qt's shipped catalogues give a wrong answer, or none, so only
    // the program's catalogue can supply the expected Portuguese.
    const Case cases[] = {
        // Qt's European catalogue has "FIcheiros do tipo:".
        {"QFileDialog", "Files of type:", nullptr, "Ficheiros do tipo:"},
        // Missing from Qt's catalogues.
        {"QAbstractFileIconProvider", "Folder", "All other platforms", "Pasta"},
        {"QPlatformTheme", "Cancel", nullptr, "Cancelar"},
        // The Brazilian catalogue had "Arquivos" and "Salvar".
        {"QFileDialog", "Files", nullptr, "Ficheiros"},
        {"QPlatformTheme", "Save", nullptr, "Gravar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translate(c.context, c.source, c.comment), QString::fromUtf8(c.portuguese))
            << c.source;
    // Loading again installs no second copy.
    const auto installed = [] {
        return QCoreApplication::instance()
            ->findChildren<QTranslator*>(QStringLiteral("malvor_qt_pt_PT"))
            .size();
    };
    EXPECT_EQ(installed(), 1);
    // Loading a second time must still succeed and must leave the count at one.
    EXPECT_TRUE(Program::loadQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(installed(), 1);
    // After loading, the default locale is expected to be pt_PT.
    EXPECT_EQ(QLocale().name(), "pt_PT");
}

TEST_F(QtPortuguese, FileDialogsReadInEuropeanPortuguese) {
    // One subfolder and one .sku file, so the list has a folder row whose type column can be
    // checked.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("jogos")));
    QFile puzzle(folder.filePath(QStringLiteral("a.sku")));
    ASSERT_TRUE(puzzle.open(QIODevice::WriteOnly));
    puzzle.close();

    struct Mode {
        QFileDialog::AcceptMode mode;
        const char* acceptButton;
    };
    for (const Mode& m :
         {Mode{QFileDialog::AcceptOpen, "Abrir"}, Mode{QFileDialog::AcceptSave, "Gravar"}}) {
        SCOPED_TRACE(m.acceptButton);
        QFileDialog dialog(nullptr, QStringLiteral("Abrir"), folder.path(),
                           QStringLiteral("Ficheiros Su Doku (*.sku)"));
        // Forces Qt's widget-based dialog, whose texts come from the installed translations and
        // whose widgets can be searched.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(m.mode);
        // The detail view shows the column headers and the type column checked below.
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        const std::pair<const char*, QAccessible::Role> controls[] = {
            {"Procurar em:", QAccessible::StaticText},
            {"Nome do ficheiro:", QAccessible::StaticText},
            {"Ficheiros do tipo:", QAccessible::StaticText},
            {m.acceptButton, QAccessible::Button},
            {"Cancelar", QAccessible::Button},
            {"Recuar", QAccessible::Button},
            {"Pasta acima", QAccessible::Button},
            {"Criar nova pasta", QAccessible::Button},
        };
        // On a miss, the whole accessible tree is printed so the names actually shown can be
        // compared.
        for (const auto& [name, role] : controls)
            EXPECT_NE(malvor::test::findAccessible(&dialog, QString::fromUtf8(name), role), nullptr)
                << name << "\n"
                << malvor::test::accessibleTree(&dialog).join(QLatin1Char('\n')).toStdString();

        // The folder's type in the details list, once the model has read the folder.
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // "treeView" and "qt_filesystem_model" are the object names the widget dialog gives its
        // internals; without them the lookups return null.
        const auto* model = qobject_cast<const QFileSystemModel*>(
            dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model")));
        ASSERT_NE(model, nullptr);
        const QModelIndex jogos = model->index(folder.filePath(QStringLiteral("jogos")));
        // The model fills in folder data asynchronously, so the type column (2) is polled until it
        // holds a value.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return model->data(jogos.siblingAtColumn(2)).isValid(); }));
        // "Pasta" comes from the QAbstractFileIconProvider "Folder" entry the previous test
        // checks.
        EXPECT_EQ(model->data(jogos.siblingAtColumn(2)).toString(), "Pasta");
        const QStringList headers = {"Nome", "Tamanho", "Tipo",
                                     QString::fromUtf8("Data de modificação")};
        // Headers in column order: name, size, type, date modified.
        for (int i = 0; i < headers.size(); ++i)
            EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), headers[i]);

        expectEuropeanPortuguese(&dialog);
    }
}

TEST_F(QtPortuguese, MessageBoxButtonsReadInPortuguese) {
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Save, "Gravar"},
        {QMessageBox::SaveAll, "Gravar tudo"},
        {QMessageBox::Open, "Abrir"},
        {QMessageBox::Yes, "Sim"},
        {QMessageBox::YesToAll, "Sim para todos"},
        {QMessageBox::No, "Não"},
        {QMessageBox::NoToAll, "Não para todos"},
        {QMessageBox::Abort, "Abortar"},
        {QMessageBox::Retry, "Repetir"},
        {QMessageBox::Ignore, "Ignorar"},
        {QMessageBox::Close, "Fechar"},
        {QMessageBox::Cancel, "Cancelar"},
        {QMessageBox::Discard, "Descartar"},
        {QMessageBox::Help, "Ajuda"},
        {QMessageBox::Apply, "Aplicar"},
        {QMessageBox::Reset, "Repor"},
        {QMessageBox::RestoreDefaults, "Repor predefinições"},
    };
    // All flags are OR-ed into one set so a single box creates every standard button.
    QMessageBox::StandardButtons all;
    for (const auto& [button, text] : buttons)
        all |= button;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Malvor"), QStringLiteral("?"), all);
    // Detailed text adds a details button, so its label is also covered by
    // expectEuropeanPortuguese.
    box.setDetailedText(QStringLiteral("pormenores"));
    for (const auto& [button, text] : buttons) {
        // button() returns a button for each flag because all of them were requested; the mnemonic
        // '&' is removed before comparing.
        EXPECT_EQ(box.button(button)->text().remove(QLatin1Char('&')), QString::fromUtf8(text));
        EXPECT_NE(malvor::test::findAccessible(&box, QString::fromUtf8(text), QAccessible::Button),
                  nullptr)
            << text;
    }
    expectEuropeanPortuguese(&box);
}

TEST_F(QtPortuguese, PrintDialogReadsInPortuguese) {
    QPrinter printer;
    // The dialog is built for a default QPrinter; its title, buttons and group labels are checked
    // by accessible name and role.
    QPrintDialog dialog(&printer);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Imprimir");
    const std::pair<const char*, QAccessible::Role> controls[] = {
        {"Imprimir", QAccessible::Button},           {"Cancelar", QAccessible::Button},
        {"Opções >>", QAccessible::Button},          {"Propriedades", QAccessible::Button},
        {"Nome:", QAccessible::StaticText},          {"Localização:", QAccessible::StaticText},
        {"Tipo:", QAccessible::StaticText},          {"Impressora", QAccessible::Grouping},
        {"Imprimir tudo", QAccessible::RadioButton}, {"Cópias:", QAccessible::StaticText},
    };
    for (const auto& [name, role] : controls)
        EXPECT_NE(malvor::test::findAccessible(&dialog, QString::fromUtf8(name), role), nullptr)
            << name << "\n"
            << malvor::test::accessibleTree(&dialog).join(QLatin1Char('\n')).toStdString();
    // This final sweep also covers texts not listed above, such as tool tips and any combo-box
    // items.
    expectEuropeanPortuguese(&dialog);
}
