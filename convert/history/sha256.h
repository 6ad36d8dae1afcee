// SHA-256, by which the backup history stores each content once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tessaly {

class Sha256 {
  public:
    Sha256();
    void Update(const unsigned char* pData, size_t nLength);
    std::array<unsigned char, 32> Finish();

  private:
    std::array<uint32_t, 8> m_state;
    std::array<unsigned char, 64> m_pending{};
    size_t m_nPending = 0;
    uint64_t m_nTotal = 0;
};

// A digest as 64 lower-case hexadecimal digits.
std::string DigestHex(const std::array<unsigned char, 32>& digest);

}  // namespace tessaly
