// Feeds arbitrary bytes to the reader of the best times, read at every start:
// no input may crash it or make a sanitizer speak, a refusal always says why,
// and what was read holds at most five times a level, best first, and is
// written and read again the same.
#include "files/BestTimes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using malvor::BestTimes;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString why;
    const auto table = BestTimes::decode(bytes, &why);
    if (!table) {
        if (why.isEmpty())
            __builtin_trap();
        return 0;
    }
    for (const auto& times : *table) {
        if (times.size() > BestTimes::Kept)
            __builtin_trap();
        for (qsizetype i = 1; i < times.size(); ++i)
            if (times[i - 1].seconds > times[i].seconds)
                __builtin_trap();
    }
    const QByteArray written = BestTimes::encode(*table);
    const auto again = BestTimes::decode(written, nullptr);
    if (!again || *again != *table || BestTimes::encode(*again) != written)
        __builtin_trap();
    return 0;
}
