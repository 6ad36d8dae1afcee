// Reading what tests/stand_in_game.cpp wrote down: one item a line, "kind hex-of-the-bytes".
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tessaly::test {

// The bytes that pairs of hexadecimal digits stand for.
inline std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What the stand-in wrote down: each kind's items in order.
inline std::map<std::string, std::vector<std::string>> ReadRecord(
    const std::filesystem::path& path) {
    std::map<std::string, std::vector<std::string>> record;
    std::ifstream in(path);
    std::string kind, hex;
    while (in >> kind) {
        std::getline(in, hex);
        record[kind].push_back(Unhex(hex.substr(hex.empty() ? 0 : 1)));
    }
    return record;
}

}  // namespace tessaly::test
