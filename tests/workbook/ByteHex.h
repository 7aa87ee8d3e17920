#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace malvor::test {

// Bytes as upper-case hex pairs separated by single spaces: "00 06 05 00".
inline std::string hexOf(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (i)
            out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    return hexOf(bytes.data(), bytes.size());
}

inline std::string hexOf(const QByteArray& bytes) {
    return hexOf(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size()));
}

// The reverse, ignoring spaces: for building expected streams.
inline QByteArray bytesOf(const std::string& hex) {
    return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

} // namespace malvor::test
