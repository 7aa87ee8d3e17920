// The options beside the described ones are stored as "Realce" is: written
// with their default when absent, read as whole numbers, a text that is no
// number giving the default and staying as it is, any number but 0 on.
#include "tests/support/PlayerFixture.h"

#include <QSettings>

namespace malvor {
namespace {

class OptionSettings : public test::PlayerTest {};

TEST_F(OptionSettings, AreReadAndWrittenAsTheOtherOptions) {
    struct Option {
        const char* name;
        QAction* TForm1::*action;
        bool byDefault;
    };
    const Option options[] = {{"Erros", &TForm1::MostrarErros1, false},
                              {"LimparNotas", &TForm1::LimparNotas1, true},
                              {"Retomar", &TForm1::Retomar1, false},
                              {"RealceLinhas", &TForm1::RealcarLinhas1, false}};
    for (const Option& option : options) {
        SCOPED_TRACE(option.name);
        const QString name = QLatin1String(option.name);
        // nullptr: nothing stored.
        const std::pair<const char*, bool> cases[] = {
            {nullptr, option.byDefault}, {"0", false},          {"1", true}, {"5", true},
            {"abc", option.byDefault},   {"", option.byDefault}};
        for (const auto& [value, on] : cases) {
            SCOPED_TRACE(value ? value : "(absent)");
            program.reset();
            QSettings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku")).clear();
            if (value)
                store(name, QString::fromUtf8(value));
            restart();
            EXPECT_EQ((form().*option.action)->isChecked(), on);
            EXPECT_EQ(stored(name), value ? value : option.byDefault ? "1" : "0");
        }
        // The menu item writes it at once, each way.
        (form().*option.action)->trigger();
        EXPECT_EQ(stored(name), option.byDefault ? "0" : "1");
        (form().*option.action)->trigger();
        EXPECT_EQ(stored(name), option.byDefault ? "1" : "0");
    }
}

} // namespace
} // namespace malvor
