#pragma once

#include <QString>
#include <vector>

namespace malvor {

struct TNumberFormat {
    int Number = 0;
    QString Text;
    // -1 for a built-in format nothing has referred to yet; such a format
    // is never written to the file.
    int UseCount = -1;
};

// The workbook's number formats: 0..49 built in, custom ones from 50 on.
class TNumberFormats {
public:
    static constexpr int BuiltInCount = 50;

    TNumberFormats();

    int Count() const { return int(FItems.size()); }
    const TNumberFormat& Item(int position) const { return FItems[size_t(position)]; }
    bool Exists(int number) const { return number >= 0 && number < Count(); }

    // Adds a custom format and gives its number.
    int Add(const QString& text);
    // One more reference to a format; fails for a number that does not exist.
    void Use(int number) {
        if (!Exists(number)) {
            Missing(number);
        }
        int& count = FItems[size_t(number)].UseCount;
        count = count < 0 ? 1 : count + 1;
    }
    // One reference less; built-in formats keep their count.
    void Release(int number) {
        if (number >= BuiltInCount && Exists(number) && FItems[size_t(number)].UseCount > 0) {
            --FItems[size_t(number)].UseCount;
        }
    }

private:
    [[noreturn]] static void Missing(int number);

    std::vector<TNumberFormat> FItems;
};

} // namespace malvor
